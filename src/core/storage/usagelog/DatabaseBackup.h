#pragma once

#include <QString>

namespace taviro {

class UsageLog;

// The backup of the usage log, beside it: the database's path followed by "ackup".
class DatabaseBackup
{
public:
    static QString backupPathFor(const QString& databasePath);

    // Writes a copy of the open log, with the same key, under a new name of its own beside the
    // backup and puts it in place of the old backup in one step, so a crash at any moment leaves
    // either the old backup or the new one. Returns the backup's path, or nothing when no log is
    // open (there is nothing to back up). Throws when it could not be made (the old backup is
    // kept). No file but the ones it made itself is ever removed.
    static QString backupDatabase(const UsageLog& log);
};

} // namespace taviro
