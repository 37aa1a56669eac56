#pragma once

#include <QString>

namespace taviro {

// Whether a Taviro that records (the desktop program or the headless recorder) holds the instance
// lock of the profile folder now. Only looks: the lock is never taken or removed.
bool recorderRuns(const QString& lockPath);

} // namespace taviro
