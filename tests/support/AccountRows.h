#pragma once

#include "storage/SettingsStore.h"
#include "storage/usagelog/SessionRow.h"

#include <QStringList>

namespace taviro {

// Writes "Name=Value" pairs into an account's section.
inline void writeAccountSettings(SettingsStore& settings, const QString& account, const QStringList& values)
{
    for (const QString& pair : values) {
        const qsizetype equals = pair.indexOf(u'=');
        settings.writeSetting(account, pair.left(equals), pair.mid(equals + 1));
    }
}

// A closed session row of an account, its log-off time where its time ends.
inline SessionRow accountRow(const QString& account, const QDate& date, const QTime& logOn, double hours,
                             double megabytes = 0)
{
    SessionRow row;
    row.Date = date;
    row.TimeLogOn = logOn;
    row.TotalSessionTime = hours;
    row.TotalSessionData = megabytes;
    row.TimeLogOff = logOn.addSecs(qRound(hours * 3600));
    row.ISPName = account;
    row.User = QStringLiteral("World");
    return row;
}

} // namespace taviro
