/*
 * Turns the usage log's session rows into statements on the shared log's tables, over a PostgreSQL
 * connection the caller owns and keeps open. registerMachine claims the machine id and checks that
 * the connection's role owns it, keys lists the server's keys for the machine, and send applies
 * removals and upserts in one transaction. Figures kept in hours and megabytes become whole
 * seconds and bytes through wholeAmount. Every server failure becomes a SharedLogError carrying
 * the server's message.
 */
#include "sharedlog/SharedLogWriter.h"

#include "sharedlog/PostgresConnection.h"
#include "sharedlog/SharedLogError.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace taviro {

namespace {

constexpr double SecondsPerHour = 3600;
constexpr double BytesPerMegabyte = 1048576;

// A missing value counts as 0, and the scaled amount is rounded to a whole number. NaN,
// infinities, zero and negatives all give 0. For example, 1.5 hours gives 1.5 × 3600 = 5400
// seconds, and 0.0001 hours gives 0.36, which rounds to 0.
qint64 wholeAmount(std::optional<double> value, double unit)
{
    const double amount = std::round(value.value_or(0) * unit);
    if (!std::isfinite(amount) || amount <= 0) {
        return 0;
    }
    // 2^63 is the first double beyond the range.
    return amount >= 9.2233720368547758e18 ? std::numeric_limits<qint64>::max() : qint64(amount);
}

// The conflict target is the machine, Date and TimeLogOn, so sending a key again overwrites the
// other columns and stamps writer and received anew. Every parameter travels as text and is cast
// by the server.
const QString Upsert = QStringLiteral(R"sql(
    INSERT INTO taviro.sessions AS s
        (machine, "Date", "TimeLogOn", "ISPName", "User", seconds, bytes, "TimeLogOff", running)
    VALUES ($1::uuid, $2::date, $3::time, $4, $5, $6::bigint, $7::bigint, $8::time, $9::boolean)
    ON CONFLICT (machine, "Date", "TimeLogOn") DO UPDATE SET
        "ISPName" = EXCLUDED."ISPName", "User" = EXCLUDED."User", seconds = EXCLUDED.seconds,
        bytes = EXCLUDED.bytes, "TimeLogOff" = EXCLUDED."TimeLogOff", running = EXCLUDED.running,
        writer = current_user, received = now())sql");

// Row-level security keeps the role to the machines it owns.
const QString Remove = QStringLiteral(R"sql(
    DELETE FROM taviro.sessions WHERE machine = $1::uuid AND "Date" = $2::date AND "TimeLogOn" = $3::time)sql");

// The time is kept to whole seconds, so any milliseconds in the QTime are dropped. keys() parses
// the server's text with the same pattern.
QString timeText(const QTime& time)
{
    return time.toString(QStringLiteral("HH:mm:ss"));
}

QString failed(const QString& reason)
{
    return QCoreApplication::translate("SharedLogWriter", "The shared log refused the rows: %1").arg(reason);
}

} // namespace

SharedLogWriter::SharedLogWriter(PostgresConnection& server, const QString& machineId)
    : m_server(server)
    , m_machineId(machineId)
{}

qint64 SharedLogWriter::seconds(const SessionRow& row)
{
    return wholeAmount(row.TotalSessionTime, SecondsPerHour);
}

qint64 SharedLogWriter::bytes(const SessionRow& row)
{
    return wholeAmount(row.TotalSessionData, BytesPerMegabyte);
}

// ON CONFLICT DO NOTHING leaves an existing row, and so its owner, untouched. A repeated call is
// harmless, and another role's earlier claim stays in place; the SELECT then finds out whose claim
// it is.
void SharedLogWriter::registerMachine()
{
    const PostgresResult claimed = m_server.execute(
        QStringLiteral(
            "INSERT INTO taviro.machines (machine) VALUES ($1::uuid) ON CONFLICT (machine) DO NOTHING"),
        {m_machineId});
    if (!claimed.isOk()) {
        throw SharedLogError(failed(claimed.errorMessage()));
    }
    const PostgresResult owner = m_server.execute(
        QStringLiteral("SELECT owner = current_user FROM taviro.machines WHERE machine = $1::uuid"),
        {m_machineId});
    // Anything but exactly one row of answer counts as a failure.
    if (!owner.isOk() || owner.rowCount() != 1) {
        throw SharedLogError(failed(owner.errorMessage()));
    }
    // PostgreSQL writes a true boolean as "t", so any other text, "f" included, means another role
    // owns the id.
    if (owner.value(0, 0) != u"t") {
        throw SharedLogError(QCoreApplication::translate(
                                 "SharedLogWriter", "The shared log knows this machine's id (%1) as another "
                                                    "role's machine: this machine's rows are not sent.")
                                 .arg(m_machineId));
    }
}

QList<SessionKey> SharedLogWriter::keys()
{
    // The date and time are cast to text so they can be parsed here as an ISO date and HH:mm:ss.
    const PostgresResult result = m_server.execute(
        QStringLiteral(
            R"sql(SELECT "Date"::text, "TimeLogOn"::text FROM taviro.sessions WHERE machine = $1::uuid)sql"),
        {m_machineId});
    if (!result.isOk()) {
        throw SharedLogError(failed(result.errorMessage()));
    }
    QList<SessionKey> keys;
    keys.reserve(result.rowCount());
    for (int row = 0; row < result.rowCount(); ++row) {
        // Text that fails to parse gives an invalid QDate or QTime, not an error.
        keys.append({QDate::fromString(result.value(row, 0), Qt::ISODate),
                     QTime::fromString(result.value(row, 1), QStringLiteral("HH:mm:ss"))});
    }
    return keys;
}

void SharedLogWriter::send(const QList<SessionRow>& rows, const QList<SessionKey>& removed)
{
    const PostgresResult begin = m_server.execute(QStringLiteral("BEGIN"));
    if (!begin.isOk()) {
        throw SharedLogError(failed(begin.errorMessage()));
    }
    // A failure first issues ROLLBACK, whose own result is ignored, and then throws, so nothing
    // from the batch stays on the server.
    const auto require = [this](const PostgresResult& result) {
        if (!result.isOk()) {
            m_server.execute(QStringLiteral("ROLLBACK"));
            throw SharedLogError(failed(result.errorMessage()));
        }
    };
    // Removals run before upserts, so a key that is both removed and in `rows` ends up present.
    for (const SessionKey& key : removed) {
        require(
            m_server.execute(Remove, {m_machineId, key.Date.toString(Qt::ISODate), timeText(key.TimeLogOn)}));
    }
    for (const SessionRow& row : rows) {
        require(m_server.execute(
            Upsert, {m_machineId, row.Date.toString(Qt::ISODate), timeText(row.TimeLogOn), row.ISPName,
                     row.User, QString::number(seconds(row)), QString::number(bytes(row)),
                     row.TimeLogOff ? std::optional<QString>(timeText(*row.TimeLogOff)) : std::nullopt,
                     row.TimeLogOff ? QStringLiteral("false") : QStringLiteral("true")}));
    }
    const PostgresResult committed = m_server.execute(QStringLiteral("COMMIT"));
    // A commit that fails as the connection breaks may still have happened: sending again is harmless.
    if (!committed.isOk()) {
        throw SharedLogError(failed(committed.errorMessage()));
    }
}

} // namespace taviro
