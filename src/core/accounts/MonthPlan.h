#pragma once

#include "accounts/AccountMonth.h"

#include <QDate>

#include <optional>

namespace taviro {

// How one kind of use (hours or megabytes) of an account's month stands against its month limit:
// what may still be used each day, and where the month is heading. Worked out from dates alone, so
// a day of 23 or 25 hours counts as one day like any other.
struct MonthPlan
{
    // The use so far, in the kind's unit.
    struct Use
    {
        double month = 0;
        double today = 0;
        // The last seven days, today included, whichever month they belong to.
        double lastWeek = 0;
    };

    // The month's days from today to its end, today included.
    int daysLeft = 0;
    // What remained of the limit when today began, shared out over daysLeft; none without a limit.
    std::optional<double> allowance;
    double usedToday = 0;
    // Fewer than MinimumDays of the month have gone: no forecast yet.
    bool tooEarly = false;
    // The use expected by the month's end at the higher of the month's pace and the last week's.
    std::optional<double> expected;
    // The day on which that pace would reach the limit; none when it would not within the month.
    std::optional<QDate> limitDay;
    bool limitPassed = false;

    static constexpr int MinimumDays = 3;

    // `limit` is in the kind's unit; 0 means none.
    static MonthPlan of(const QDate& today, int startOfMonth, const Use& use, double limit);
    // The account's month around today, to the day before the next one starts (the month's sums
    // stop at the calendar month's end, which makes no difference to them).
    static AccountMonth wholeMonth(const QDate& today, int startOfMonth);
};

} // namespace taviro
