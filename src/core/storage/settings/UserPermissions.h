#pragma once

#include <QTime>

#include <array>

namespace taviro {

// What a user may do: up to two daily windows and a usage limit for a period.
struct UserPermissions
{
    enum class LimitUnit
    {
        Hours = 0,
        Megabytes = 1
    };
    enum class LimitPeriod
    {
        Day = 0,
        Month = 1,
        Always = 2
    };

    // Window i runs from times[2 i] to times[2 i + 1] and counts only when enforced[i].
    std::array<bool, 2> enforced{false, false};
    std::array<QTime, 4> times{QTime(7, 0), QTime(9, 0), QTime(20, 0), QTime(22, 0)};
    // 0: no limit.
    double usageLimit = 0;
    LimitUnit unit = LimitUnit::Hours;
    LimitPeriod period = LimitPeriod::Day;
    // The limit counts the user's use on every machine of the shared log.
    bool countsAllMachines = false;
};

} // namespace taviro
