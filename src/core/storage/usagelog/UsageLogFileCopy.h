#pragma once

#include <QString>

namespace taviro {

class SqliteConnection;

// Copies of the usage log taken beside a running program on a connection of their own, so the
// program's writes go on while they are made. Safe to call from any thread. The copy keeps the
// key and its rollback journal; on a failure nothing is left at target.
class UsageLogFileCopy
{
public:
    // Byte for byte under a read lock: no page is decrypted or encrypted again. Reads nothing,
    // so it checks nothing: only for a log known to be sound. target must not exist yet.
    static void copyBytes(const QString& databasePath, const QString& key, const QString& target);
    // Page by page through the engine: every page is decrypted and checked on the way, so a
    // damaged log fails here instead of spoiling a good copy. target must not exist yet.
    static void copyPages(const QString& databasePath, const QString& key, const QString& target);
    // Page by page from a connection already open on a log (whose file may have gone), on the
    // caller's thread. target must not exist yet.
    static void copyOpenLog(SqliteConnection& source, const QString& key, const QString& target);
};

} // namespace taviro
