/*
 * Wraps prepare, step and exec so that each failure raises a UsageLogError built from SQLite's
 * result code and message. Callers can then treat every value returned as a success.
 */
#include "storage/UsageLogSql.h"

#include "storage/SqliteConnection.h"
#include "storage/UsageLogError.h"

namespace taviro {

SqliteStatement UsageLogSql::Prepare(SqliteConnection& connection, const QString& sql)
{
    SqliteStatement statement = connection.prepare(sql);
    if (!statement.isValid()) {
        RaiseFailureOf(statement);
    }
    return statement;
}

bool UsageLogSql::Step(SqliteStatement& statement)
{
    switch (statement.step()) {
    case SqliteStatement::Step::Row:
        return true;
    case SqliteStatement::Step::Done:
        return false;
    // An error leaves the switch and is raised with the statement's code and message, so Step
    // never returns for it.
    case SqliteStatement::Step::Error:
        break;
    }
    RaiseFailureOf(statement);
}

void UsageLogSql::Execute(SqliteConnection& connection, const QString& sql)
{
    Require(connection.exec(sql), connection);
}

void UsageLogSql::Require(bool succeeded, const SqliteConnection& connection)
{
    if (!succeeded) {
        // The connection's last error is read, so Require must run right after the call that
        // failed.
        UsageLogError::Raise(connection.errorCode(), connection.errorMessage());
    }
}

void UsageLogSql::RaiseFailureOf(const SqliteStatement& statement)
{
    UsageLogError::Raise(statement.resultCode(), statement.errorMessage());
}

} // namespace taviro
