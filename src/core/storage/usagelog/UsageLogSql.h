#pragma once

#include "storage/SqliteStatement.h"

namespace taviro {

class SqliteConnection;

// How the usage log runs its SQL: a failure becomes the UsageLogError its result code stands for,
// so that every operation of the log either completes or throws.
class UsageLogSql
{
public:
    static SqliteStatement prepare(SqliteConnection& connection, const QString& sql);
    // True while there is a row to read; false once the statement is done. A statement that could
    // not be prepared or bound throws here.
    static bool step(SqliteStatement& statement);
    // Runs statements without parameters and without results.
    static void execute(SqliteConnection& connection, const QString& sql);
    // Throws the connection's last failure unless the call succeeded (beginning or committing a
    // transaction).
    static void require(bool succeeded, const SqliteConnection& connection);
    [[noreturn]] static void raiseFailureOf(const SqliteStatement& statement);
};

} // namespace taviro
