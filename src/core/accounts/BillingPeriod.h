#pragma once

#include <QDate>

namespace taviro {

// The days an account's cost is worked out for, both ends included: today under "Day", the
// account's billing month under "Month", and a range that holds every session under
// "(Block Hours)" (any other period value).
struct BillingPeriod
{
    QDate first;
    QDate last;

    // `period` as stored: 0 "Day", 1 "Month", anything else "(Block Hours)".
    static BillingPeriod of(int period, int startOfMonth, const QDate& today);
    // True for "(Block Hours)", whose range only stands for every session.
    static bool coversEverySession(int period) { return period != 0 && period != 1; }

    bool contains(const QDate& date) const { return date >= first && date <= last; }
    friend bool operator==(const BillingPeriod&, const BillingPeriod&) = default;
};

} // namespace taviro
