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

// Two versions of one row (the same key) joined: the one that got further, with the larger of
// each figure and a log-off time wherever either has one.
inline SessionRow furtherRow(const SessionRow& a, const SessionRow& b)
{
    const bool aFurther = a.TotalSessionTime.value_or(-1) >= b.TotalSessionTime.value_or(-1);
    const SessionRow& other = aFurther ? b : a;
    SessionRow joined = aFurther ? a : b;
    if (other.TotalSessionData.value_or(-1) > joined.TotalSessionData.value_or(-1)) {
        joined.TotalSessionData = other.TotalSessionData;
    }
    if (!joined.TimeLogOff) {
        joined.TimeLogOff = other.TimeLogOff;
    }
    return joined;
}

} // namespace taviro
