/*
 * Decides from a user's limit and time windows whether they may be online, and gives the span of
 * days whose usage counts toward that limit.
 */
#include "users/PermissionVerdict.h"

namespace taviro {

PermissionVerdict judgePermission(const UserPermissions& permissions, const UsageSums& used, const QTime& now)
{
    const double usage =
        permissions.unit == UserPermissions::LimitUnit::Megabytes ? used.megabytes : used.hours;
    // Usage equal to the limit still passes; only going over it refuses.
    if (permissions.usageLimit != 0 && permissions.usageLimit < usage) {
        return PermissionVerdict::OverLimit;
    }
    // Milliseconds are dropped, so 10:00:00.700 still falls in a window ending at 10:00:00.
    const QTime second(now.hour(), now.minute(), now.second());
    bool anyEnforced = false;
    for (int window = 0; window < 2; ++window) {
        if (!permissions.enforced[window]) {
            continue;
        }
        anyEnforced = true;
        if (second >= permissions.times[2 * window] && second <= permissions.times[2 * window + 1]) {
            return PermissionVerdict::Allowed;
        }
    }
    return anyEnforced ? PermissionVerdict::OutsideHours : PermissionVerdict::Allowed;
}

std::pair<QDate, QDate> limitPeriodDays(UserPermissions::LimitPeriod period, const QDate& today)
{
    switch (period) {
    case UserPermissions::LimitPeriod::Day:
        return {today, today};
    case UserPermissions::LimitPeriod::Month: {
        // For any day in March this gives 1 to 31 March.
        const QDate first(today.year(), today.month(), 1);
        return {first, first.addMonths(1).addDays(-1)};
    }
    case UserPermissions::LimitPeriod::Always:
        break;
    }
    return {QDate(1999, 1, 1), QDate()};
}

} // namespace taviro
