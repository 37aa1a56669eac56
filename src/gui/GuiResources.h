#pragma once

namespace taviro {

// Registers the pictures compiled into this static library; every class that shows one calls it,
// since a linker may otherwise leave the resources out of the program.
void initGuiResources();

} // namespace taviro
