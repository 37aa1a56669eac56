#pragma once

namespace taviro {

// Lets a process test stop the program between two steps of a file operation and kill it there:
// when the environment variable TAVIRO_PAUSE_AT names `step`, the program says so on standard
// error and waits to be killed. Without the variable it does nothing.
void pauseAtStep(const char* step);

} // namespace taviro
