#pragma once

#include <optional>

namespace taviro {

// `taviro-recorder --system --import PATH`: a person's profile folder taken into the system
// service's. Nothing (std::nullopt) when the arguments do not ask for it; else the exit status.
std::optional<int> runImportCommand(int argc, char* argv[]);

} // namespace taviro
