/*
 * Creates and inspects the TimeLog table through the UsageLogSql helpers, which turn any SQLite
 * failure into a UsageLogError. Create runs its statements inside a SqliteTransaction, so a
 * failure part way leaves no partial schema.
 */
#include "storage/UsageLogSchema.h"

#include "storage/SqliteConnection.h"
#include "storage/SqliteTransaction.h"
#include "storage/UsageLogError.h"
#include "storage/UsageLogSql.h"

namespace taviro {

void UsageLogSchema::Create(SqliteConnection& database)
{
    SqliteTransaction transaction(database);
    // A transaction that could not begin is raised as the connection's error before any table is
    // made.
    UsageLogSql::Require(transaction.isActive(), database);
    UsageLogSql::Execute(database, QStringLiteral(R"sql(
        CREATE TABLE TimeLog (
            "Date" TEXT NOT NULL,
            "TimeLogOn" TEXT NOT NULL,
            "TotalSessionTime" REAL,
            "TotalSessionData" REAL,
            "TimeLogOff" TEXT,
            "ISPName" TEXT COLLATE NOCASE,
            "User" TEXT COLLATE NOCASE,
            UNIQUE ("Date", "TimeLogOn"));
        CREATE INDEX TimeLogByAccount ON TimeLog ("ISPName", "Date");
        CREATE INDEX TimeLogByUser ON TimeLog ("User", "Date");
    )sql"));
    // A failed commit is raised here; the transaction's destructor then rolls back as the
    // exception leaves.
    UsageLogSql::Require(transaction.commit(), database);
}

bool UsageLogSchema::IsEmpty(SqliteConnection& database)
{
    SqliteStatement count =
        UsageLogSql::Prepare(database, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    UsageLogSql::Step(count);
    // sqlite_master lists every table, index and view, so a count of 0 means the file holds no
    // schema at all.
    return count.columnInt64(0) == 0;
}

int UsageLogSchema::TimeLogColumnCount(SqliteConnection& database)
{
    // Preparing is enough to learn the columns; no row is read.
    const SqliteStatement select = database.prepare(QStringLiteral("SELECT * FROM TimeLog"));
    if (select.isValid()) {
        return select.columnCount();
    }
    if (UsageLogError::KindOfResult(select.resultCode()) == UsageLogError::Kind::Other) {
        return 0; // no such table
    }
    UsageLogSql::RaiseFailureOf(select);
}

} // namespace taviro
