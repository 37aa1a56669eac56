#include "storage/usagelog/UsageLogRefill.h"

#include "storage/SqliteConnection.h"
#include "storage/SqliteTransaction.h"
#include "storage/usagelog/UsageLogColumns.h"
#include "storage/usagelog/UsageLogConnection.h"
#include "storage/usagelog/UsageLogError.h"
#include "storage/usagelog/UsageLogSql.h"

#include <utility>

namespace taviro {

namespace {

const QString InsertRow = QStringLiteral(R"sql(
    INSERT OR REPLACE INTO TimeLog
    ("Date", "TimeLogOn", "TotalSessionTime", "TotalSessionData", "TimeLogOff", "ISPName", "User")
    VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7))sql");

// TimeLog's own indexes, each by its name and the statement that makes it (the unique key's is
// the table's and stays).
QList<std::pair<QString, QString>> TimeLogIndexes(SqliteConnection& database)
{
    SqliteStatement select = UsageLogSql::prepare(
        database, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' "
                                 "AND tbl_name = 'TimeLog' AND sql IS NOT NULL"));
    QList<std::pair<QString, QString>> indexes;
    while (UsageLogSql::step(select)) {
        indexes.append({select.columnText(0), select.columnText(1)});
    }
    return indexes;
}

} // namespace

void UsageLogRefill::replaceRows(const QString& path, const QString& key, const NextPage& nextPage)
{
    UsageLogError::withContext(QStringLiteral("Cannot fill the usage log ") + path, [&] {
        const auto database = UsageLogConnection::Open(path, key);
        // Room for the whole refill until its commit: a cache that spills takes the file from its
        // readers for the rest of the transaction, and encrypts pages that are written again.
        UsageLogSql::execute(*database, QStringLiteral("PRAGMA cache_size = -131072"));
        SqliteTransaction transaction(*database);
        UsageLogSql::require(transaction.isActive(), *database);
        const QList<std::pair<QString, QString>> indexes = TimeLogIndexes(*database);
        for (const auto& index : indexes) {
            UsageLogSql::execute(*database, QStringLiteral("DROP INDEX \"%1\"").arg(index.first));
        }
        UsageLogSql::execute(*database, QStringLiteral("DELETE FROM TimeLog"));
        SqliteStatement insert = UsageLogSql::prepare(*database, InsertRow);
        for (QList<SessionRow> page = nextPage(); !page.isEmpty(); page = nextPage()) {
            for (const SessionRow& row : page) {
                insert.reset();
                bindSessionRow(insert, 1, row);
                UsageLogSql::step(insert);
            }
        }
        for (const auto& index : indexes) {
            UsageLogSql::execute(*database, index.second);
        }
        UsageLogSql::require(transaction.commit(), *database);
    });
}

} // namespace taviro
