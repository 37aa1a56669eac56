#pragma once

#include <QString>

namespace taviro {

class UsageLog;

// The backup of the usage log, beside it: the database's path followed by "ackup".
class DatabaseBackup
{
public:
    static QString backupPathFor(const QString& databasePath);
    // Where a new backup is written before it replaces the old one: the path without its last
    // three characters, followed by "tmp".
    static QString temporaryPathFor(const QString& databasePath);

    // Writes a compacted copy of the open log, with the same key, and puts it in place of the old
    // backup in one step, so a crash at any moment leaves either the old backup or the new one.
    // Returns the backup's path; throws when it could not be made (the old backup is kept).
    static QString backupDatabase(const UsageLog& log);
};

} // namespace taviro
