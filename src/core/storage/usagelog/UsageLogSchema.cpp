#include "storage/usagelog/UsageLogSchema.h"

#include "storage/SqliteConnection.h"
#include "storage/SqliteTransaction.h"
#include "storage/usagelog/UsageLogError.h"
#include "storage/usagelog/UsageLogSql.h"

#include <QStringList>

namespace taviro {

namespace {

// One index for each order of the history list but newest first, which the unique key serves.
struct HistoryIndex
{
    const char* name;
    const char* columns;
};
constexpr HistoryIndex HistoryIndexes[] = {
    {"TimeLogByLogOn", R"sql("TimeLogOn", "Date")sql"},
    {"TimeLogBySessionTime", R"sql("TotalSessionTime", "Date")sql"},
    {"TimeLogBySessionData", R"sql("TotalSessionData", "Date")sql"},
    {"TimeLogByLogOff", R"sql("TimeLogOff", "Date")sql"},
};

QString CreateIndex(const HistoryIndex& index)
{
    return QStringLiteral("CREATE INDEX IF NOT EXISTS ") + QLatin1StringView(index.name) +
           QStringLiteral(" ON TimeLog (") + QLatin1StringView(index.columns) + QStringLiteral(");");
}

// Every change of a row moves its figures out of its old account's sums and into its new one's.
// Empty figures count as nothing, as in every sum of the log. Written tight: the schema's text is
// stored in the file, and a smaller schema takes fewer pages.
const QString AccountTotals = QStringLiteral(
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
    "Megabytes=Megabytes+ifnull(NEW.TotalSessionData,0),Rows=Rows+1 WHERE ISPName=NEW.ISPName;END;");

QStringList IndexNames(SqliteConnection& database)
{
    QStringList names;
    SqliteStatement select =
        database.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"));
    while (select.step() == SqliteStatement::Step::Row) {
        names.append(select.columnText(0));
    }
    return names;
}

} // namespace

void UsageLogSchema::create(SqliteConnection& database)
{
    SqliteTransaction transaction(database);
    UsageLogSql::require(transaction.isActive(), database);
    UsageLogSql::execute(database, QStringLiteral(R"sql(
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
    for (const HistoryIndex& index : HistoryIndexes) {
        UsageLogSql::execute(database, CreateIndex(index));
    }
    UsageLogSql::execute(database, AccountTotals);
    UsageLogSql::require(transaction.commit(), database);
}

void UsageLogSchema::addMissingAccountTotals(SqliteConnection& database)
{
    SqliteStatement exists = UsageLogSql::prepare(
        database,
        QStringLiteral(
            "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'TimeLogAccountTotals'"));
    UsageLogSql::step(exists);
    if (exists.columnInt64(0) > 0) {
        return;
    }
    SqliteTransaction transaction(database);
    UsageLogSql::require(transaction.isActive(), database);
    UsageLogSql::execute(database, AccountTotals);
    rebuildAccountTotals(database);
    UsageLogSql::require(transaction.commit(), database);
}

void UsageLogSchema::rebuildAccountTotals(SqliteConnection& database)
{
    UsageLogSql::execute(database, QStringLiteral(R"sql(
        DELETE FROM TimeLogAccountTotals;
        INSERT INTO TimeLogAccountTotals
            SELECT "ISPName", total("TotalSessionTime"), total("TotalSessionData"), count(*)
            FROM TimeLog WHERE "ISPName" IS NOT NULL GROUP BY "ISPName";
    )sql"));
}

bool UsageLogSchema::isAccountTotalsTable(const QString& name)
{
    return name.compare(QLatin1String("TimeLogAccountTotals"), Qt::CaseInsensitive) == 0;
}

void UsageLogSchema::addMissingIndexes(SqliteConnection& database)
{
    const QStringList present = IndexNames(database);
    QString missing;
    for (const HistoryIndex& index : HistoryIndexes) {
        if (!present.contains(QLatin1StringView(index.name), Qt::CaseInsensitive)) {
            missing += CreateIndex(index);
        }
    }
    if (missing.isEmpty()) {
        return;
    }
    // The log works without them, only its history list sorts more slowly: a file that cannot
    // be written now, or whose table lacks a column, gets them at a later opening or never.
    SqliteTransaction transaction(database);
    if (transaction.isActive() && database.exec(missing)) {
        transaction.commit();
    }
}

bool UsageLogSchema::isEmpty(SqliteConnection& database)
{
    SqliteStatement count =
        UsageLogSql::prepare(database, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    UsageLogSql::step(count);
    return count.columnInt64(0) == 0;
}

int UsageLogSchema::timeLogColumnCount(SqliteConnection& database)
{
    // Preparing is enough to learn the columns; no row is read.
    const SqliteStatement select = database.prepare(QStringLiteral("SELECT * FROM TimeLog"));
    if (select.isValid()) {
        return select.columnCount();
    }
    if (UsageLogError::kindOfResult(select.resultCode()) == UsageLogError::Kind::Other) {
        return 0; // no such table
    }
    UsageLogSql::raiseFailureOf(select);
}

} // namespace taviro
