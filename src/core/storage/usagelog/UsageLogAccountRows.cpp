// The reads behind the charges of an account's billing period: its rows in order once, and the
// rows on either side of one place, which is all that keeping the charges current needs.
#include "storage/usagelog/UsageLog.h"

#include "storage/SqliteConnection.h"
#include "storage/usagelog/UsageLogColumns.h"
#include "storage/usagelog/UsageLogSql.h"

namespace taviro {

namespace {

// Every row of one account within the period, ascending by day and then log-on time. ?1 is the
// account, ?2 and ?3 are the first and last stored day. Times are HH:mm:ss text, so text order is
// clock order.
const QString RowsOfAccount = QStringLiteral(R"sql(
    SELECT "Date", "TimeLogOn", "TotalSessionTime", "TotalSessionData", "TimeLogOff", "ISPName", "User"
    FROM TimeLog WHERE "ISPName" = ?1 AND "Date" >= ?2 AND "Date" <= ?3
    ORDER BY "Date", "TimeLogOn")sql");
// A few rows more than can be skipped, so that the nearest one that counts is among them.
const QString RowsBefore = QStringLiteral(R"sql(
    SELECT "Date", "TimeLogOn", "TotalSessionTime", "TotalSessionData", "TimeLogOff", "ISPName", "User"
    FROM TimeLog WHERE "ISPName" = ?1 AND "Date" >= ?2 AND "Date" <= ?3
        AND ("Date" < ?3 OR "TimeLogOn" < ?4)
    ORDER BY "Date" DESC, "TimeLogOn" DESC LIMIT ?5)sql");
// Mirrors RowsBefore: rows strictly after the place, nearest first. On the day bound to ?2, only
// times greater than ?4 qualify; later days all qualify.
const QString RowsAfter = QStringLiteral(R"sql(
    SELECT "Date", "TimeLogOn", "TotalSessionTime", "TotalSessionData", "TimeLogOff", "ISPName", "User"
    FROM TimeLog WHERE "ISPName" = ?1 AND "Date" >= ?2 AND "Date" <= ?3
        AND ("Date" > ?2 OR "TimeLogOn" > ?4)
    ORDER BY "Date", "TimeLogOn" LIMIT ?5)sql");

// Steps the statement in its order and returns the first row whose key is not in skipped. Returns
// none when the statement runs out first. With a limit of skipped.size() + 1, at most that many
// skipped rows can come first, so a counted row within the limit is reached.
std::optional<SessionRow> FirstNotSkipped(SqliteStatement& select, const QList<SessionKey>& skipped)
{
    while (UsageLogSql::step(select)) {
        SessionRow row = readSessionRow(select);
        if (!skipped.contains(row.key())) {
            return row;
        }
    }
    return std::nullopt;
}

} // namespace

// Hands each row of the account to visit in date and time order. Any UsageLogError goes through
// withContext with the account and file path as its context.
void UsageLog::forEachRowOfAccount(const QString& ispName, const QDate& from, const QDate& to,
                                   const std::function<void(const SessionRow&)>& visit) const
{
    UsageLogError::withContext(
        QStringLiteral("Cannot read the rows of ") + ispName + QStringLiteral(" in ") + m_path, [&] {
            SqliteStatementLease select = database().cached(RowsOfAccount);
            select->bind(1, ispName);
            select->bind(2, storedDate(from));
            select->bind(3, storedDate(to));
            while (UsageLogSql::step(*select)) {
                visit(readSessionRow(*select));
            }
        });
}

// Finds the nearest counted row on each side of place within [from, to], clamping place to the
// period. Example: a place after `to` gets no next, and its previous is the last counted row of
// the period.
UsageLogNeighbours UsageLog::neighboursOf(const QString& ispName, const QDate& from, const QDate& to,
                                          const SessionKey& place, const QList<SessionKey>& skipped) const
{
    return UsageLogError::withContext(
        QStringLiteral("Cannot read the rows of ") + ispName + QStringLiteral(" in ") + m_path, [&] {
            UsageLogNeighbours neighbours;
            const qint64 limit = skipped.size() + 1;
            // A place before the period has nothing in it before it, so previous stays empty.
            if (place.Date >= from) {
                SqliteStatementLease before = database().cached(RowsBefore);
                before->bind(1, ispName);
                before->bind(2, storedDate(from));
                before->bind(3, storedDate(std::min(place.Date, to)));
                // '~' sorts after every digit, so when the place is past the period, every time on
                // day `to` counts as before it.
                before->bind(4, place.Date > to ? QStringLiteral("~") : storedTime(place.TimeLogOn));
                before->bind(5, limit);
                neighbours.previous = FirstNotSkipped(*before, skipped);
            }
            // A place after the period has nothing in it after it, so next stays empty.
            if (place.Date <= to) {
                SqliteStatementLease after = database().cached(RowsAfter);
                after->bind(1, ispName);
                after->bind(2, storedDate(std::max(place.Date, from)));
                after->bind(3, storedDate(to));
                // Empty text sorts before any stored time, so when the place precedes the period,
                // every row on day `from` counts as after it.
                after->bind(4, place.Date < from ? QStringLiteral("") : storedTime(place.TimeLogOn));
                after->bind(5, limit);
                neighbours.next = FirstNotSkipped(*after, skipped);
            }
            return neighbours;
        });
}

} // namespace taviro
