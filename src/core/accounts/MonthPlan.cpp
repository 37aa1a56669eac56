#include "accounts/MonthPlan.h"

#include <algorithm>
#include <cmath>

namespace taviro {

AccountMonth MonthPlan::wholeMonth(const QDate& today, int startOfMonth)
{
    AccountMonth month = AccountMonth::containing(today, startOfMonth);
    // At most a month and a day away.
    for (QDate next = today.addDays(1); AccountMonth::containing(next, startOfMonth).first == month.first;
         next = next.addDays(1)) {
        month.last = next;
    }
    return month;
}

MonthPlan MonthPlan::of(const QDate& today, int startOfMonth, const Use& use, double limit)
{
    const AccountMonth month = wholeMonth(today, startOfMonth);
    MonthPlan plan;
    plan.usedToday = use.today;
    plan.daysLeft = std::max<qint64>(1, today.daysTo(month.last) + 1);
    const bool hasLimit = limit > 0;
    if (hasLimit) {
        // Fixed for the whole day, so that today's use can be held against it.
        const double leftAtDayStart = limit - (use.month - use.today);
        plan.allowance = std::max(0.0, leftAtDayStart) / plan.daysLeft;
        plan.limitPassed = use.month >= limit;
    }
    const qint64 daysGone = month.first.daysTo(today) + 1;
    plan.tooEarly = daysGone < MinimumDays;
    if (plan.tooEarly) {
        return plan;
    }
    // Days without use count, so a quiet week lowers the pace.
    const double pace = std::max(use.month / double(daysGone), use.lastWeek / 7.0);
    const int daysAfterToday = plan.daysLeft - 1;
    plan.expected = use.month + pace * daysAfterToday;
    if (hasLimit && !plan.limitPassed && pace > 0) {
        const double daysToLimit = std::ceil((limit - use.month) / pace);
        if (daysToLimit <= daysAfterToday) {
            plan.limitDay = today.addDays(qint64(daysToLimit));
        }
    }
    return plan;
}

} // namespace taviro
