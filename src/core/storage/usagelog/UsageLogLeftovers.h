#pragma once

#include <QString>
#include <QStringList>

namespace taviro {

// What a kill in the middle of a backup, restore, rescue or archive leaves beside the usage log:
// the program's own temporary copies (and their journals), worth nothing once the operation is
// gone. Removed at start-up, by the copy that holds the profile's lock, before anything else
// writes beside the log.
class UsageLogLeftovers
{
public:
    // True when `fileName` is one of the temporary names made beside the log named `logFileName`.
    static bool isLeftover(const QString& fileName, const QString& logFileName);
    // Removes the leftovers beside the log at `logPath`; returns the names removed.
    static QStringList removeBeside(const QString& logPath);
};

} // namespace taviro
