#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace taviro {

// A session made while the program was not running, as typed in: its start, its length in hours
// and minutes (neither limited: 90 minutes or 1.5 hours are taken as typed), its data, account
// and user. It is stored under its start date.
struct MissedSession
{
    QDate date;
    QTime logOn;
    double hours = 0;
    double minutes = 0;
    double megabytes = 0;
    QString account;
    QString user;

    double sessionHours() const { return hours + minutes / 60; }
    QDateTime start() const { return QDateTime(date, logOn); }
    // The start plus the length, rounded to whole minutes.
    QDateTime end() const;
    QTime logOff() const { return end().time(); }
};

} // namespace taviro
