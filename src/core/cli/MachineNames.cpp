/*
 * Gives the period and kind names, and the ISO days and moments, that the JSON and CSV answers
 * share. Rows' start and end moments are built from the row's day and times; an end time earlier
 * than the start time puts the end on the next day. The append functions write the digits by hand
 * for years 0 to 9999 and fall back to Qt's ISO text for any other day or for an invalid time.
 */
#include "cli/MachineNames.h"

#include <iterator>

namespace taviro {

QString periodName(UsagePeriod period)
{
    switch (period) {
    case UsagePeriod::Session:
        return QStringLiteral("session");
    case UsagePeriod::Daily:
        return QStringLiteral("today");
    case UsagePeriod::Monthly:
        return QStringLiteral("month");
    case UsagePeriod::Total:
        return QStringLiteral("total");
    }
    return {};
}

QString kindName(UsageKind kind)
{
    return kind == UsageKind::Time ? QStringLiteral("time") : QStringLiteral("data");
}

QString isoDate(const QDate& date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

QString isoDateTime(const QDateTime& moment)
{
    return moment.isValid() ? moment.toString(Qt::ISODate) : QString();
}

QDateTime rowStart(const SessionRow& row)
{
    return QDateTime(row.Date, row.TimeLogOn);
}

QDateTime rowEnd(const SessionRow& row)
{
    if (!row.TimeLogOff) {
        return {};
    }
    QDateTime end(row.Date, *row.TimeLogOff);
    // A session from 23:50 to 00:10 has an end time below its start, so its end is 00:10 of the
    // day after row.Date.
    return *row.TimeLogOff < row.TimeLogOn ? end.addDays(1) : end;
}

namespace {

void appendDigits(QString& text, int value, int digits)
{
    // Writes exactly `digits` digits, padded with zeros: 7 with 2 gives "07". Higher digits than
    // that are not written, so callers keep the value within `digits`, at most 4 (the buffer's
    // size).
    QChar buffer[4];
    for (int index = digits - 1; index >= 0; --index) {
        buffer[index] = QChar(u'0' + value % 10);
        value /= 10;
    }
    text.append(buffer, digits);
}

bool isPlainDay(const QDate& date)
{
    // Only these years fit the four digits appendDigits writes.
    return date.isValid() && date.year() >= 0 && date.year() <= 9999;
}

void appendPlainDay(QString& text, const QDate& date)
{
    appendDigits(text, date.year(), 4);
    text += u'-';
    appendDigits(text, date.month(), 2);
    text += u'-';
    appendDigits(text, date.day(), 2);
}

void appendIsoMoment(QString& text, const QDate& date, const QTime& time)
{
    if (!isPlainDay(date) || !time.isValid()) {
        text += isoDateTime(QDateTime(date, time));
        return;
    }
    appendPlainDay(text, date);
    text += u'T';
    appendDigits(text, time.hour(), 2);
    text += u':';
    appendDigits(text, time.minute(), 2);
    text += u':';
    appendDigits(text, time.second(), 2);
}

QString isoMoment(const QDate& date, const QTime& time)
{
    QString text;
    // 19 is the length of "YYYY-MM-DDTHH:MM:SS".
    text.reserve(19);
    appendIsoMoment(text, date, time);
    return text;
}

QDate rowEndDay(const SessionRow& row)
{
    // Needs TimeLogOff to be set; each caller checks it first.
    return *row.TimeLogOff < row.TimeLogOn ? row.Date.addDays(1) : row.Date;
}

} // namespace

QString rowStartText(const SessionRow& row)
{
    return isoMoment(row.Date, row.TimeLogOn);
}

QString rowEndText(const SessionRow& row)
{
    if (!row.TimeLogOff) {
        return {};
    }
    return isoMoment(rowEndDay(row), *row.TimeLogOff);
}

void appendIsoDate(QString& text, const QDate& date)
{
    if (isPlainDay(date)) {
        appendPlainDay(text, date);
    } else {
        text += isoDate(date);
    }
}

void appendRowStart(QString& text, const SessionRow& row)
{
    appendIsoMoment(text, row.Date, row.TimeLogOn);
}

bool appendRowEnd(QString& text, const SessionRow& row)
{
    if (!row.TimeLogOff) {
        return false;
    }
    appendIsoMoment(text, rowEndDay(row), *row.TimeLogOff);
    return true;
}

void appendNumber(QString& text, qint64 value)
{
    // Digits from the end; the magnitude as unsigned holds the smallest value too.
    QChar buffer[20];
    qsizetype first = std::size(buffer);
    // Negating the smallest qint64 as signed overflows; as unsigned it gives 9223372036854775808.
    // The 20 places hold the largest quint64's digits. For -305 the magnitude is 305, its digits
    // fill the last three places, and the sign is written before them.
    quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    do {
        buffer[--first] = QChar(u'0' + int(magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) {
        text += u'-';
    }
    text.append(buffer + first, std::size(buffer) - first);
}

} // namespace taviro
