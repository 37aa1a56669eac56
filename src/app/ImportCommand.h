#pragma once

#include <QString>

#include <optional>

namespace taviro {

// `taviro-recorder --system --import PATH`: a person's profile folder taken into the system
// service's. Nothing (std::nullopt) when the arguments do not ask for it; else the exit status.
std::optional<int> runImportCommand(int argc, char* argv[]);

// An import into the profile that a kill cut short after its commit is finished, unless another
// program holds the profile's lock (an import still at work): before anything of the profile is read.
void finishCutShortImport(const QString& profileFolder);

} // namespace taviro
