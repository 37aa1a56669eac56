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
    // A log known to be sound (UsageLog::isVerified()) is copied byte for byte, which costs a
    // fraction of reading and writing every page; any other is copied page by page, which reads
    // and checks every page, so a damaged log is never copied over a sound backup. Waits first
    // for a backup of the log running on its own thread.
    static QString backupDatabase(const UsageLog& log);
    // Starts the same on the log's own backup thread and returns at once: the backups of a
    // session's end and of midnight, which the tick must not wait for. Failures are reported by
    // the log's BackgroundBackup.
    static void startBackup(const UsageLog& log);
    // The backup of the log at databasePath on a connection of its own: safe on any thread.
    static QString backupDatabase(const QString& databasePath, const QString& key, bool verified);
};

} // namespace taviro
