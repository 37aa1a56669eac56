/*
 * Wraps preparing, stepping and running SQL so that each failure raises a UsageLogError built from
 * the result code and message of the statement or connection that failed; callers need no checks
 * of their own.
 */
#include "storage/usagelog/UsageLogSql.h"

#include "storage/SqliteConnection.h"
#include "storage/usagelog/UsageLogError.h"

namespace taviro {

SqliteStatement UsageLogSql::prepare(SqliteConnection& connection, const QString& sql)
{
    SqliteStatement statement = connection.prepare(sql);
    if (!statement.isValid()) {
        raiseFailureOf(statement);
    }
    return statement;
}

bool UsageLogSql::step(SqliteStatement& statement)
{
    switch (statement.step()) {
    case SqliteStatement::Step::Row:
        return true;
    case SqliteStatement::Step::Done:
        return false;
    case SqliteStatement::Step::Error:
        break;
    }
    // Reached from the Error case and from any step result outside the three handled ones.
    raiseFailureOf(statement);
}

void UsageLogSql::execute(SqliteConnection& connection, const QString& sql)
{
    require(connection.exec(sql), connection);
}

void UsageLogSql::require(bool succeeded, const SqliteConnection& connection)
{
    if (!succeeded) {
        UsageLogError::Raise(connection.errorCode(), connection.errorMessage());
    }
}

void UsageLogSql::raiseFailureOf(const SqliteStatement& statement)
{
    UsageLogError::Raise(statement.resultCode(), statement.errorMessage());
}

} // namespace taviro
