#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

namespace taviro {

// A row of the usage log is identified by the day and time its segment started.
struct SessionKey
{
    QDate Date;
    QTime TimeLogOn;

    bool isValid() const { return Date.isValid() && TimeLogOn.isValid(); }
    friend bool operator==(const SessionKey&, const SessionKey&) = default;
};

// One row of TimeLog, in the stored column order. The three figures stay empty from the moment a
// session's row is added until its first update.
struct SessionRow
{
    QDate Date;
    QTime TimeLogOn;
    std::optional<double> TotalSessionTime; // hours
    std::optional<double> TotalSessionData; // megabytes of 1,048,576 bytes
    std::optional<QTime> TimeLogOff;
    QString ISPName;
    QString User;

    SessionKey key() const { return {Date, TimeLogOn}; }
    friend bool operator==(const SessionRow&, const SessionRow&) = default;
};

} // namespace taviro
