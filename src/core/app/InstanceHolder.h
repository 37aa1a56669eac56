#pragma once

#include <QString>

#include <optional>

namespace taviro {

// Which kind of Taviro holds the instance lock of a profile folder: the desktop program, or the
// recorder without a window (the user service, `taviro --headless`), which the desktop program
// watches instead of refusing to start.
enum class InstanceHolder
{
    Desktop,
    Recorder
};

// Adds the holder's kind to the lock file this process has just taken; false when it cannot.
bool writeInstanceHolder(const QString& lockPath, InstanceHolder holder);

// The kind of the copy that holds the lock at lockPath while it runs; nothing when no copy runs (a
// lock left behind by a killed process names a process that is gone). A lock that names no kind
// was taken by the desktop program. Only looks: the lock is never taken or removed.
std::optional<InstanceHolder> runningInstanceHolder(const QString& lockPath);

} // namespace taviro
