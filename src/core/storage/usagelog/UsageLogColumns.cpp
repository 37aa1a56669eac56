#include "storage/usagelog/UsageLogColumns.h"

#include "storage/SqliteStatement.h"

namespace taviro {

namespace {

const QString TimeFormat = QStringLiteral("HH:mm:ss");

std::optional<QTime> OptionalTime(const SqliteStatement& statement, int column)
{
    if (statement.isNull(column)) {
        return std::nullopt;
    }
    return QTime::fromString(statement.columnText(column), TimeFormat);
}

} // namespace

QString storedDate(const QDate& date)
{
    return date.toString(Qt::ISODate);
}

QString storedTime(const QTime& time)
{
    return time.toString(TimeFormat);
}

void bindSessionRow(SqliteStatement& statement, int firstIndex, const SessionRow& row)
{
    statement.bind(firstIndex, storedDate(row.Date));
    statement.bind(firstIndex + 1, storedTime(row.TimeLogOn));
    statement.bind(firstIndex + 2, row.TotalSessionTime);
    statement.bind(firstIndex + 3, row.TotalSessionData);
    if (row.TimeLogOff) {
        statement.bind(firstIndex + 4, storedTime(*row.TimeLogOff));
    } else {
        statement.bindNull(firstIndex + 4);
    }
    statement.bind(firstIndex + 5, row.ISPName);
    statement.bind(firstIndex + 6, row.User);
}

SessionRow readSessionRow(const SqliteStatement& statement)
{
    SessionRow row;
    row.Date = QDate::fromString(statement.columnText(0), Qt::ISODate);
    row.TimeLogOn = QTime::fromString(statement.columnText(1), TimeFormat);
    row.TotalSessionTime = statement.columnOptionalDouble(2);
    row.TotalSessionData = statement.columnOptionalDouble(3);
    row.TimeLogOff = OptionalTime(statement, 4);
    row.ISPName = statement.columnText(5);
    row.User = statement.columnText(6);
    return row;
}

} // namespace taviro
