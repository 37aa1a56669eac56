#include "storage/UsageLogSchema.h"

#include "storage/CipherDatabase.h"
#include "storage/CipherTransaction.h"
#include "storage/UsageLogError.h"

namespace taviro {

namespace {

// Every change of a row moves its figures out of its old account's sums and into its new one's.
// Empty figures count as nothing, as in every sum of the log.
// Written tight: the schema's text is stored in the file, and a smaller schema takes fewer pages.
const char* const AccountTotals =
    "CREATE TABLE TimeLogAccountTotals(ISPName TEXT COLLATE NOCASE PRIMARY KEY,Hours REAL,Megabytes REAL,"
    "Rows INTEGER)WITHOUT ROWID;"
    "CREATE TRIGGER TimeLogAccountTotalsInsert AFTER INSERT ON TimeLog BEGIN "
    "INSERT OR IGNORE INTO TimeLogAccountTotals VALUES(NEW.ISPName,0,0,0);"
    "UPDATE TimeLogAccountTotals SET Hours=Hours+ifnull(NEW.TotalSessionTime,0),"
    "Megabytes=Megabytes+ifnull(NEW.TotalSessionData,0),Rows=Rows+1 WHERE ISPName=NEW.ISPName;END;"
    "CREATE TRIGGER TimeLogAccountTotalsDelete AFTER DELETE ON TimeLog BEGIN "
    "UPDATE TimeLogAccountTotals SET Hours=Hours-ifnull(OLD.TotalSessionTime,0),"
    "Megabytes=Megabytes-ifnull(OLD.TotalSessionData,0),Rows=Rows-1 WHERE ISPName=OLD.ISPName;END;"
    "CREATE TRIGGER TimeLogAccountTotalsUpdate AFTER UPDATE ON TimeLog BEGIN "
    "UPDATE TimeLogAccountTotals SET Hours=Hours-ifnull(OLD.TotalSessionTime,0),"
    "Megabytes=Megabytes-ifnull(OLD.TotalSessionData,0),Rows=Rows-1 WHERE ISPName=OLD.ISPName;"
    "INSERT OR IGNORE INTO TimeLogAccountTotals VALUES(NEW.ISPName,0,0,0);"
    "UPDATE TimeLogAccountTotals SET Hours=Hours+ifnull(NEW.TotalSessionTime,0),"
    "Megabytes=Megabytes+ifnull(NEW.TotalSessionData,0),Rows=Rows+1 WHERE ISPName=NEW.ISPName;END;";

} // namespace

void UsageLogSchema::EnsureAccountTotals(CipherDatabase& database)
{
    CipherStatement exists = database.prepare(
        "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'TimeLogAccountTotals'");
    exists.step();
    if (exists.integer(0) > 0) {
        return;
    }
    CipherTransaction transaction(database);
    database.execute(AccountTotals);
    RebuildAccountTotals(database);
    transaction.commit();
}

void UsageLogSchema::RebuildAccountTotals(CipherDatabase& database)
{
    database.execute(R"sql(
        DELETE FROM TimeLogAccountTotals;
        INSERT INTO TimeLogAccountTotals
            SELECT "ISPName", total("TotalSessionTime"), total("TotalSessionData"), count(*)
            FROM TimeLog WHERE "ISPName" IS NOT NULL GROUP BY "ISPName";
    )sql");
}

bool UsageLogSchema::IsAccountTotalsTable(const QString& name)
{
    return name.compare(QLatin1String("TimeLogAccountTotals"), Qt::CaseInsensitive) == 0;
}

void UsageLogSchema::Create(CipherDatabase& database)
{
    CipherTransaction transaction(database);
    database.execute(R"sql(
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
    )sql");
    database.execute(AccountTotals);
    transaction.commit();
}

bool UsageLogSchema::IsEmpty(CipherDatabase& database)
{
    CipherStatement count = database.prepare("SELECT count(*) FROM sqlite_master");
    count.step();
    return count.integer(0) == 0;
}

int UsageLogSchema::TimeLogColumnCount(CipherDatabase& database)
{
    try {
        // Preparing is enough to learn the columns; no row is read.
        return database.prepare("SELECT * FROM TimeLog").columnCount();
    } catch (const UsageLogError& error) {
        if (error.kind() == UsageLogError::Kind::Other) {
            return 0; // no such table
        }
        throw;
    }
}

} // namespace taviro
