// The reads of the history list: one window of rows at a time in a chosen order, each served by an
// index of the table, so that neither opening the list nor sorting it grows with the log.
#include "storage/usagelog/UsageLog.h"

#include "storage/SqliteConnection.h"
#include "storage/usagelog/UsageLogColumns.h"
#include "storage/usagelog/UsageLogSql.h"

namespace taviro {

namespace {

// The column of each order but newest first, in the order of HistorySort.
constexpr const char* SortColumns[] = {
    nullptr, "TimeLogOn", "TotalSessionTime", "TotalSessionData", "TimeLogOff", "ISPName", "User"};

QString OrderOf(HistorySort sort)
{
    const char* column = SortColumns[int(sort)];
    if (!column) {
        return QStringLiteral(R"sql("Date" DESC, rowid DESC)sql");
    }
    return QStringLiteral(R"sql("%1", "Date", rowid)sql").arg(QLatin1StringView(column));
}

// The window is chosen by rowid alone, which every index holds, so rows skipped by the offset are
// never read from the table; the row set aside is found by its key once.
QString WindowQuery(HistorySort sort)
{
    return QStringLiteral(R"sql(
        SELECT "Date", "TimeLogOn", "TotalSessionTime", "TotalSessionData", "TimeLogOff", "ISPName", "User"
        FROM TimeLog
        WHERE rowid IN (
                SELECT rowid FROM TimeLog
                WHERE rowid IS NOT (SELECT rowid FROM TimeLog WHERE "Date" = ?1 AND "TimeLogOn" = ?2)
                ORDER BY %1 LIMIT ?3 OFFSET ?4)
            OR ("Date" = ?5 AND "TimeLogOn" = ?6)
        ORDER BY %1)sql")
        .arg(OrderOf(sort));
}

void BindKeyOrNull(SqliteStatement& statement, int firstIndex, const std::optional<SessionKey>& key)
{
    if (key) {
        statement.bind(firstIndex, storedDate(key->Date));
        statement.bind(firstIndex + 1, storedTime(key->TimeLogOn));
    } else {
        statement.bindNull(firstIndex);
        statement.bindNull(firstIndex + 1);
    }
}

} // namespace

QList<SessionRow> UsageLog::rowsPage(HistorySort sort, qint64 offset, int limit,
                                     const std::optional<SessionKey>& setAside, bool placeSetAside) const
{
    return UsageLogError::withContext(QStringLiteral("Cannot read the history of ") + m_path, [&] {
        SqliteStatementLease select = database().cached(WindowQuery(sort));
        BindKeyOrNull(*select, 1, setAside);
        select->bind(3, qint64(std::max(limit, 0)));
        select->bind(4, std::max<qint64>(offset, 0));
        BindKeyOrNull(*select, 5, placeSetAside ? setAside : std::nullopt);
        QList<SessionRow> rows;
        while (UsageLogSql::step(*select)) {
            rows.append(readSessionRow(*select));
        }
        return rows;
    });
}

QList<SessionRow> UsageLog::rowsBefore(const std::optional<SessionKey>& before, int limit) const
{
    return UsageLogError::withContext(QStringLiteral("Cannot read the history of ") + m_path, [&] {
        SqliteStatementLease select = database().cached(QStringLiteral(R"sql(
            SELECT "Date", "TimeLogOn", "TotalSessionTime", "TotalSessionData", "TimeLogOff", "ISPName", "User"
            FROM TimeLog
            WHERE ("Date", "TimeLogOn") < (?1, ?2)
            ORDER BY "Date" DESC, "TimeLogOn" DESC
            LIMIT ?3)sql"));
        // Without a key, from past the newest: every stored Date sorts before this one.
        select->bind(1, before ? storedDate(before->Date) : QStringLiteral("9999-99-99"));
        select->bind(2, before ? storedTime(before->TimeLogOn) : QString());
        select->bind(3, qint64(std::max(limit, 0)));
        QList<SessionRow> rows;
        while (UsageLogSql::step(*select)) {
            rows.append(readSessionRow(*select));
        }
        return rows;
    });
}

} // namespace taviro
