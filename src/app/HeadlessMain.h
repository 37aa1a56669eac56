#pragma once

namespace taviro {

// Names the program and loads its translations; both executables call it first.
void nameTheProgram();

// The monitor and the recording without any window, on QtCore alone: for servers and routers,
// for tests of whole processes and for the systemd user service. Messages go to standard error;
// SIGTERM, SIGINT and SIGHUP end it as an exit does.
int runHeadless(int argc, char* argv[]);

} // namespace taviro
