/*
 * Converts session rows to and from statement columns, keeping dates as ISO text and times as
 * HH:mm:ss text. BindSessionRow and ReadSessionRow share one column order: Date, TimeLogOn,
 * session time, session data, TimeLogOff, ISPName, User. A change to one must be made to the
 * other.
 */
#include "storage/UsageLogColumns.h"

#include "storage/CipherStatement.h"

namespace taviro {

namespace {

const QString TimeFormat = QStringLiteral("HH:mm:ss");

std::optional<QTime> OptionalTime(const CipherStatement& statement, int column)
{
    // A NULL column reads as no value, which differs from text that fails to parse: that gives an
    // invalid QTime.
    if (statement.isNull(column)) {
        return std::nullopt;
    }
    return QTime::fromString(statement.text(column), TimeFormat);
}

} // namespace

QString StoredDate(const QDate& date)
{
    return date.toString(Qt::ISODate);
}

QString StoredTime(const QTime& time)
{
    return time.toString(TimeFormat);
}

// With firstIndex 1 the row fills parameters 1 to 7, and a missing TimeLogOff is bound as NULL.
void BindSessionRow(CipherStatement& statement, int firstIndex, const SessionRow& row)
{
    statement.bind(firstIndex, StoredDate(row.Date));
    statement.bind(firstIndex + 1, StoredTime(row.TimeLogOn));
    statement.bind(firstIndex + 2, row.TotalSessionTime);
    statement.bind(firstIndex + 3, row.TotalSessionData);
    if (row.TimeLogOff) {
        statement.bind(firstIndex + 4, StoredTime(*row.TimeLogOff));
    } else {
        statement.bindNull(firstIndex + 4);
    }
    statement.bind(firstIndex + 5, row.ISPName);
    statement.bind(firstIndex + 6, row.User);
}

SessionRow ReadSessionRow(const CipherStatement& statement)
{
    SessionRow row;
    row.Date = QDate::fromString(statement.text(0), Qt::ISODate);
    row.TimeLogOn = QTime::fromString(statement.text(1), TimeFormat);
    row.TotalSessionTime = statement.real(2);
    row.TotalSessionData = statement.real(3);
    row.TimeLogOff = OptionalTime(statement, 4);
    row.ISPName = statement.text(5);
    row.User = statement.text(6);
    return row;
}

} // namespace taviro
