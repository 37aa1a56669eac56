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

} // namespace taviro
