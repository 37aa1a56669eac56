#include "storage/UsageLogSchema.h"

#include "storage/CipherDatabase.h"
#include "storage/CipherTransaction.h"
#include "storage/UsageLogError.h"

namespace taviro {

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
