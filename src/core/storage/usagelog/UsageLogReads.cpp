// The reads of programs and scripts beside a running recorder: the log opened read-only, rows by
// date, account and user, and the accounts the log knows.
#include "storage/usagelog/UsageLog.h"

#include "storage/SqliteConnection.h"
#include "storage/usagelog/UsageLogColumns.h"
#include "storage/usagelog/UsageLogConnection.h"
#include "storage/usagelog/UsageLogSchema.h"
#include "storage/usagelog/UsageLogSql.h"

#include <QFileInfo>

namespace taviro {

namespace {

// openReadOnly() refuses a TimeLog with any other number of columns.
constexpr int CurrentColumnCount = 7;

// An empty account or user binds NULL, which the query reads as any.
const QString FilteredRows = QStringLiteral(R"sql(
    SELECT "Date", "TimeLogOn", "TotalSessionTime", "TotalSessionData", "TimeLogOff", "ISPName", "User"
    FROM TimeLog
    WHERE "Date" >= ?1 AND "Date" <= ?2
        AND (?3 IS NULL OR "ISPName" = ?3) AND (?4 IS NULL OR "User" = ?4 COLLATE CaseFolded)
    ORDER BY "Date", "TimeLogOn")sql");
const QString AccountUses = QStringLiteral(R"sql(
    SELECT min("ISPName"), count(*), min("Date"), max("Date") FROM TimeLog
    WHERE "ISPName" IS NOT NULL AND "ISPName" <> ''
    GROUP BY "ISPName" ORDER BY min("ISPName"))sql");
// Used when TimeLogAccountTotals exists: counts come from that table, and accounts with no rows or
// no name are skipped, as in AccountUses.
const QString KeptAccounts = QStringLiteral(R"sql(
    SELECT ISPName, Rows FROM TimeLogAccountTotals
    WHERE Rows > 0 AND ISPName IS NOT NULL AND ISPName <> '' ORDER BY ISPName)sql");
// Each a step into the index by account and day.
const QString AccountDays = QStringLiteral(R"sql(
    SELECT (SELECT "Date" FROM TimeLog WHERE "ISPName" = ?1 ORDER BY "Date" LIMIT 1),
           (SELECT "Date" FROM TimeLog WHERE "ISPName" = ?1 ORDER BY "Date" DESC LIMIT 1))sql");
// The newest row by Date, then TimeLogOn; a row with a NULL account gives empty text.
const QString LastSessionAccount = QStringLiteral(R"sql(
    SELECT ifnull("ISPName", '') FROM TimeLog ORDER BY "Date" DESC, "TimeLogOn" DESC LIMIT 1)sql");
const QString UserRow = QStringLiteral(R"sql(SELECT 1 FROM TimeLog WHERE "User" = ?1 LIMIT 1)sql");
const QString AccountTotalsTable = QStringLiteral(
    "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'TimeLogAccountTotals'");

void BindTextOrNull(SqliteStatement& statement, int index, const QString& text)
{
    if (text.isEmpty()) {
        statement.bindNull(index);
    } else {
        statement.bind(index, text);
    }
}

} // namespace

void UsageLog::openReadOnly(const QString& path, const QString& key)
{
    // Any earlier connection is closed first; m_path and m_key are set only after the open
    // succeeds.
    close();
    const QString file = QFileInfo(path).absoluteFilePath();
    m_database = UsageLogError::withContext(QStringLiteral("Cannot open the usage log ") + file, [&] {
        // Checked before opening, so a missing path is reported as Missing rather than as whatever
        // error the connection would give.
        if (!QFileInfo(file).isFile()) {
            throw UsageLogError(UsageLogError::Kind::Missing,
                                UsageLogError::explanation(UsageLogError::Kind::Missing));
        }
        auto database = UsageLogConnection::OpenReadOnly(file, key);
        if (UsageLogSchema::timeLogColumnCount(*database) != CurrentColumnCount) {
            throw UsageLogError(UsageLogError::Kind::Other,
                                QStringLiteral("the file holds no usage log of this version"));
        }
        SqliteStatement totals = UsageLogSql::prepare(*database, AccountTotalsTable);
        UsageLogSql::step(totals);
        // Decided once per open; accountUses() picks its query by this flag.
        m_hasAccountTotals = totals.columnInt64(0) > 0;
        return database;
    });
    m_path = file;
    m_key = key;
}

QList<SessionRow> UsageLog::rows(const LogFilter& filter) const
{
    QList<SessionRow> found;
    forEachRow(filter, [&found](const SessionRow& row) { found.append(row); });
    return found;
}

void UsageLog::forEachRow(const LogFilter& filter, const std::function<void(const SessionRow&)>& visit) const
{
    UsageLogError::withContext(QStringLiteral("Cannot read the rows of ") + m_path, [&] {
        SqliteStatementLease select = database().cached(FilteredRows);
        // An unset start binds empty text, which sorts below any stored date. An unset end binds
        // '~', which sorts after digits and '-', so every ISO date passes.
        select->bind(1, filter.from.isValid() ? storedDate(filter.from) : QString());
        select->bind(2, filter.to.isValid() ? storedDate(filter.to) : QStringLiteral("~"));
        BindTextOrNull(*select, 3, filter.account);
        BindTextOrNull(*select, 4, filter.user);
        while (UsageLogSql::step(*select)) {
            visit(readSessionRow(*select));
        }
    });
}

QList<AccountUse> UsageLog::accountUses() const
{
    return UsageLogError::withContext(QStringLiteral("Cannot list the accounts of ") + m_path, [&] {
        QList<AccountUse> found;
        // Without the totals table, one grouped scan of TimeLog gives the names, counts and first
        // and last dates.
        if (!m_hasAccountTotals) {
            SqliteStatementLease select = database().cached(AccountUses);
            while (UsageLogSql::step(*select)) {
                found.append({select->columnText(0), select->columnInt64(1),
                              QDate::fromString(select->columnText(2), Qt::ISODate),
                              QDate::fromString(select->columnText(3), Qt::ISODate)});
            }
            return found;
        }
        {
            SqliteStatementLease select = database().cached(KeptAccounts);
            while (UsageLogSql::step(*select)) {
                found.append({select->columnText(0), select->columnInt64(1), {}, {}});
            }
        }
        // With the totals table, each account's first and last day come from two lookups per
        // account rather than from a scan of TimeLog.
        SqliteStatementLease days = database().cached(AccountDays);
        for (AccountUse& use : found) {
            // Reset before each rebinding: the step for the previous account left the statement on
            // its result row.
            days->reset();
            days->bind(1, use.name);
            UsageLogSql::step(*days);
            use.firstDate = QDate::fromString(days->columnText(0), Qt::ISODate);
            use.lastDate = QDate::fromString(days->columnText(1), Qt::ISODate);
        }
        return found;
    });
}

QString UsageLog::lastUsedAccount() const
{
    return UsageLogError::withContext(QStringLiteral("Cannot list the accounts of ") + m_path, [&] {
        SqliteStatementLease select = database().cached(LastSessionAccount);
        // An empty log gives an empty string, the same as a newest row that has no account.
        return UsageLogSql::step(*select) ? select->columnText(0) : QString();
    });
}

bool UsageLog::hasUser(const QString& user) const
{
    return UsageLogError::withContext(QStringLiteral("Cannot read the rows of ") + m_path, [&] {
        SqliteStatementLease select = database().cached(UserRow);
        select->bind(1, user);
        // True when at least one row has exactly this user. Unlike FilteredRows, no CaseFolded
        // collation is applied, and empty text is bound as text, not as NULL.
        return UsageLogSql::step(*select);
    });
}

} // namespace taviro
