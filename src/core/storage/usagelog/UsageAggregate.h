#pragma once

#include <QtGlobal>

namespace taviro {

// The figure a statistic is taken of: TotalSessionTime (hours) or TotalSessionData (megabytes).
enum class UsageColumn
{
    Time,
    Data
};

// What one value of a statistic stands for: a session, the total of a calendar date, or the total
// of a month of a year.
enum class UsageGrouping
{
    Session,
    Day,
    Month
};

// Sum, smallest, largest and number of the values of a statistic. Without values every figure is
// 0; an empty figure of a row not updated yet adds nothing and is neither smallest nor largest.
struct UsageAggregate
{
    double sum = 0;
    double minimum = 0;
    double maximum = 0;
    qint64 count = 0;
};

} // namespace taviro
