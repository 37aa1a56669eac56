#pragma once

#include "storage/settings/UserPermissions.h"
#include "storage/usagelog/UsageLogSums.h"

#include <QDate>
#include <QTime>

#include <utility>

namespace taviro {

// Whether a user's permissions let them be online now, given their usage in the limit's period.
enum class PermissionVerdict
{
    Allowed,
    OverLimit,
    OutsideHours
};

// The usage limit comes first: a user over it is refused whatever the hour. Windows count to the
// second and include both ends; with no window enforced every hour is allowed. A limit of 0 is none.
PermissionVerdict judgePermission(const UserPermissions& permissions, const UsageSums& used,
                                  const QTime& now);

// The first and last day whose rows count toward the limit: today; the calendar month; or every
// day from 1 January 1999 (the last day then open).
std::pair<QDate, QDate> limitPeriodDays(UserPermissions::LimitPeriod period, const QDate& today);

} // namespace taviro
