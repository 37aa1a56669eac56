/*
 * Converts session rows to and from their stored columns: ISO dates, HH:mm:ss times, figures as
 * optional doubles, and a log-off time that is NULL when absent. bindSessionRow and readSessionRow
 * share the column order Date, TimeLogOn, TotalSessionTime, TotalSessionData, TimeLogOff, ISPName,
 * User. The SELECT lists that feed readSessionRow must keep that order. Fixed-width forms are
 * parsed by hand, and anything else falls back to Qt's parsers.
 */
#include "storage/usagelog/UsageLogColumns.h"

#include "storage/SqliteStatement.h"

namespace taviro {

namespace {

const QString TimeFormat = QStringLiteral("HH:mm:ss");

// The digits of text from first to first + count as a number; -1 when one is not a digit.
int DigitsAt(QByteArrayView text, qsizetype first, qsizetype count)
{
    // Example: "12:07:59" read at first 3 with count 2 gives 0*10+0, then 0*10+7, so 7.
    int value = 0;
    for (qsizetype index = first; index < first + count; ++index) {
        const char digit = text[index];
        if (digit < '0' || digit > '9') {
            return -1;
        }
        value = value * 10 + (digit - '0');
    }
    return value;
}

// The stored forms read directly: parsing them through QDate and QTime's general parsers costs
// more than everything else of reading a row. Anything else goes the general way.
QDate StoredDate(QByteArrayView text)
{
    if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
        const int year = DigitsAt(text, 0, 4);
        const int month = DigitsAt(text, 5, 2);
        const int day = DigitsAt(text, 8, 2);
        // Digits that form no real day, such as month 13, give an invalid QDate instead of going
        // to the fallback parser.
        if (year >= 0 && month >= 0 && day >= 0) {
            return QDate(year, month, day);
        }
    }
    // Any other shape goes to Qt's ISO parser, which yields an invalid date when the text does not
    // parse.
    return QDate::fromString(QString::fromUtf8(text), Qt::ISODate);
}

QTime StoredTime(QByteArrayView text)
{
    if (text.size() == 8 && text[2] == ':' && text[5] == ':') {
        const int hours = DigitsAt(text, 0, 2);
        const int minutes = DigitsAt(text, 3, 2);
        const int seconds = DigitsAt(text, 6, 2);
        if (hours >= 0 && minutes >= 0 && seconds >= 0) {
            return QTime(hours, minutes, seconds);
        }
    }
    // HH in a Qt format is the 24-hour clock, matching storedTime.
    return QTime::fromString(QString::fromUtf8(text), TimeFormat);
}

std::optional<QTime> OptionalTime(const SqliteStatement& statement, int column)
{
    if (statement.isNull(column)) {
        return std::nullopt;
    }
    return StoredTime(statement.columnView(column));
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
    // The columns are read as raw byte views, so no QString is built for the date and time fields.
    row.Date = StoredDate(statement.columnView(0));
    row.TimeLogOn = StoredTime(statement.columnView(1));
    row.TotalSessionTime = statement.columnOptionalDouble(2);
    row.TotalSessionData = statement.columnOptionalDouble(3);
    row.TimeLogOff = OptionalTime(statement, 4);
    row.ISPName = statement.columnText(5);
    row.User = statement.columnText(6);
    return row;
}

} // namespace taviro
