/*
 * Turns fixed SQL texts into figures and rows. Each method sends one parameterized statement
 * through the PostgresConnection and turns any failure into a SharedLogError through fail. It
 * converts stored seconds to hours and bytes to megabytes. Optional filters go as empty optionals,
 * and the SQL's "IS NULL OR" tests pair with them to leave that condition open. Only the fixed
 * column name is spliced into the text with arg; every value is a parameter.
 */
#include "sharedlog/SharedLogReader.h"

#include "sharedlog/PostgresConnection.h"
#include "sharedlog/SharedLogError.h"

#include <QCoreApplication>

namespace taviro {

namespace {

// Stored durations are seconds, so 5400 seconds become 1.5 hours.
constexpr double SecondsPerHour = 3600;
// Megabytes are binary, 1024 × 1024 bytes, so 5242880 bytes become 5.
constexpr double BytesPerMegabyte = 1048576;

// An invalid date becomes an empty optional, meant for the queries' IS NULL tests, so that end of
// the range stays open.
std::optional<QString> dateParameter(const QDate& date)
{
    return date.isValid() ? std::optional<QString>(date.toString(Qt::ISODate)) : std::nullopt;
}

std::optional<QString> nameParameter(const QString& name)
{
    // An empty name becomes an empty optional, so that column is not filtered.
    return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

[[noreturn]] void fail(const QString& reason)
{
    throw SharedLogError(
        QCoreApplication::translate("SharedLogReader", "The shared log cannot be read: %1").arg(reason));
}

// The distinct names without a pass over the table: each step finds the next name in the index.
const QString AccountNames = QStringLiteral(R"sql(
    WITH RECURSIVE names(name) AS (
        SELECT min(lower("ISPName")) FROM taviro.sessions
        UNION ALL
        SELECT (SELECT min(lower("ISPName")) FROM taviro.sessions WHERE lower("ISPName") > names.name)
        FROM names WHERE names.name IS NOT NULL)
    SELECT (SELECT "ISPName" FROM taviro.sessions WHERE lower("ISPName") = names.name LIMIT 1)
    FROM names WHERE names.name IS NOT NULL)sql");

// Sorting by Date and then TimeLogOn yields oldest first; machine breaks ties between sessions
// that began at the same moment.
const QString Rows = QStringLiteral(R"sql(
    SELECT "Date", "TimeLogOn", seconds, bytes, "TimeLogOff", "ISPName", "User", machine
    FROM taviro.sessions
    WHERE ($1::date IS NULL OR "Date" >= $1::date) AND ($2::date IS NULL OR "Date" <= $2::date)
      AND ($3::text IS NULL OR lower("ISPName") = lower($3::text))
      AND ($4::text IS NULL OR lower("User") = lower($4::text))
    ORDER BY "Date", "TimeLogOn", machine)sql");

// A running row is sent again each minute while its session runs: one not renewed for a while
// belongs to a machine that stopped without closing it, and is no running session.
const QString OtherMachinesSums = QStringLiteral(R"sql(
    SELECT coalesce(sum(seconds) FILTER (WHERE running AND received > now() - interval '3 minutes'), 0),
           coalesce(sum(bytes) FILTER (WHERE running AND received > now() - interval '3 minutes'), 0),
           coalesce(sum(seconds) FILTER (WHERE "Date" = $3::date), 0),
           coalesce(sum(bytes) FILTER (WHERE "Date" = $3::date), 0),
           coalesce(sum(seconds) FILTER (WHERE "Date" BETWEEN $4::date AND $5::date), 0),
           coalesce(sum(bytes) FILTER (WHERE "Date" BETWEEN $4::date AND $5::date), 0),
           coalesce(sum(seconds), 0), coalesce(sum(bytes), 0)
    FROM taviro.sessions WHERE lower(%1) = lower($1) AND machine <> $2::uuid)sql");

} // namespace

SharedLogReader::SharedLogReader(PostgresConnection& server)
    : m_server(server)
{}

QStringList SharedLogReader::accountNames() const
{
    const PostgresResult result = m_server.execute(AccountNames, {});
    if (!result.isOk()) {
        // fail throws, so the loop below runs only on a successful result.
        fail(result.errorMessage());
    }
    QStringList names;
    for (int row = 0; row < result.rowCount(); ++row) {
        names.append(result.value(row, 0));
    }
    return names;
}

SharedLogReader::Sums SharedLogReader::sumsForAccount(const QString& account, const QDate& from,
                                                      const QDate& to) const
{
    return sums(QStringLiteral("\"ISPName\""), account, from, to);
}

SharedLogReader::Sums SharedLogReader::sumsForUser(const QString& user, const QDate& from,
                                                   const QDate& to) const
{
    return sums(QStringLiteral("\"User\""), user, from, to);
}

SharedLogReader::Sums SharedLogReader::sums(const QString& column, const QString& name, const QDate& from,
                                            const QDate& to) const
{
    // column is one of the two fixed names above, never an input.
    const PostgresResult result = m_server.execute(
        QStringLiteral("SELECT coalesce(sum(seconds), 0), coalesce(sum(bytes), 0) FROM taviro.sessions "
                       "WHERE lower(%1) = lower($1) AND ($2::date IS NULL OR \"Date\" >= $2::date) "
                       "AND ($3::date IS NULL OR \"Date\" <= $3::date)")
            .arg(column),
        {name, dateParameter(from), dateParameter(to)});
    // An aggregate returns exactly one row. The row count check keeps value(0, …) from reading a
    // result that has no row.
    if (!result.isOk() || result.rowCount() != 1) {
        fail(result.errorMessage());
    }
    // The sums arrive as text, and the SQL's coalesce makes them 0 rather than null when no row
    // matches.
    return {result.value(0, 0).toLongLong(), result.value(0, 1).toLongLong()};
}

void SharedLogReader::forEachRow(const LogFilter& filter, const Visit& visit) const
{
    QString failure;
    // The callback reads row 0 of each result it gets, one session at a time. On failure, failure
    // holds the reason given to fail.
    const bool read = m_server.forEachRow(
        Rows,
        {dateParameter(filter.from), dateParameter(filter.to), nameParameter(filter.account),
         nameParameter(filter.user)},
        [&visit](const PostgresResult& result) {
            SessionRow row;
            row.Date = QDate::fromString(result.value(0, 0), Qt::ISODate);
            row.TimeLogOn = QTime::fromString(result.value(0, 1), QStringLiteral("HH:mm:ss"));
            // Dividing by SecondsPerHour and BytesPerMegabyte gives the hours and megabytes that
            // SessionRow holds.
            row.TotalSessionTime = double(result.value(0, 2).toLongLong()) / SecondsPerHour;
            row.TotalSessionData = double(result.value(0, 3).toLongLong()) / BytesPerMegabyte;
            // A null TimeLogOff leaves the row's field at SessionRow's default instead of parsing
            // an empty string.
            if (!result.isNull(0, 4)) {
                row.TimeLogOff = QTime::fromString(result.value(0, 4), QStringLiteral("HH:mm:ss"));
            }
            row.ISPName = result.value(0, 5);
            row.User = result.value(0, 6);
            // Column 7 is the machine's uuid as text; it is handed beside the row.
            visit(row, result.value(0, 7));
        },
        failure);
    if (!read) {
        fail(failure);
    }
}

} // namespace taviro

namespace taviro {

SharedUsageReading SharedLogReader::otherMachinesUsage(const SharedUsageQuery& query) const
{
    // The query is copied into the reading so that the caller can tell which query an answer
    // belongs to.
    SharedUsageReading reading;
    reading.query = query;
    // An account or user is read only when named. An empty one costs no statement and leaves that
    // array at its default zeros.
    if (!query.account.isEmpty()) {
        reading.account = otherMachinesSums(QStringLiteral("\"ISPName\""), query.account, query.machine,
                                            query.day, query.accountMonthFrom, query.accountMonthTo);
    }
    if (!query.user.isEmpty()) {
        reading.user = otherMachinesSums(QStringLiteral("\"User\""), query.user, query.machine, query.day,
                                         query.userMonthFrom, query.userMonthTo);
    }
    return reading;
}

// The statement excludes this machine with machine <> $2::uuid, so this machine's own sessions are
// never counted twice with its local figures.
std::array<UsageSums, 4> SharedLogReader::otherMachinesSums(const QString& column, const QString& name,
                                                            const QString& machine, const QDate& day,
                                                            const QDate& monthFrom,
                                                            const QDate& monthTo) const
{
    // column is one of two fixed names, never an input.
    const PostgresResult result =
        m_server.execute(OtherMachinesSums.arg(column), {name, machine, dateParameter(day),
                                                         dateParameter(monthFrom), dateParameter(monthTo)});
    if (!result.isOk() || result.rowCount() != 1) {
        fail(result.errorMessage());
    }
    // The four periods follow the SQL's column pairs: running now, the day, the month range and
    // all time.
    std::array<UsageSums, 4> sums{};
    for (size_t period = 0; period < sums.size(); ++period) {
        // Period p reads columns 2p and 2p+1. For example, p = 2 reads columns 4 and 5, the month
        // range's seconds and bytes.
        sums[period].hours = double(result.value(0, int(2 * period)).toLongLong()) / SecondsPerHour;
        sums[period].megabytes = double(result.value(0, int(2 * period + 1)).toLongLong()) / BytesPerMegabyte;
    }
    return sums;
}

} // namespace taviro
