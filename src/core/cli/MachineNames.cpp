#include "cli/MachineNames.h"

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
    return *row.TimeLogOff < row.TimeLogOn ? end.addDays(1) : end;
}

namespace {

void appendDigits(QString& text, int value, int digits)
{
    QChar buffer[4];
    for (int index = digits - 1; index >= 0; --index) {
        buffer[index] = QChar(u'0' + value % 10);
        value /= 10;
    }
    text.append(buffer, digits);
}

QString isoMoment(const QDate& date, const QTime& time)
{
    if (!date.isValid() || !time.isValid() || date.year() < 0 || date.year() > 9999) {
        return isoDateTime(QDateTime(date, time));
    }
    QString text;
    text.reserve(19);
    appendDigits(text, date.year(), 4);
    text += u'-';
    appendDigits(text, date.month(), 2);
    text += u'-';
    appendDigits(text, date.day(), 2);
    text += u'T';
    appendDigits(text, time.hour(), 2);
    text += u':';
    appendDigits(text, time.minute(), 2);
    text += u':';
    appendDigits(text, time.second(), 2);
    return text;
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
    return isoMoment(*row.TimeLogOff < row.TimeLogOn ? row.Date.addDays(1) : row.Date, *row.TimeLogOff);
}

} // namespace taviro
