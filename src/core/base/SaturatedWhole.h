#pragma once

#include <QtGlobal>

#include <cmath>
#include <limits>

namespace taviro {

// A figure rounded to the nearest whole number a qint64 holds: beyond its range it stops at the
// largest or smallest count instead of wrapping round to the other sign, and what is not a
// number counts as none. For every conversion of hours to seconds and megabytes to bytes.
inline qint64 saturatedWhole(double value)
{
    // 2^63 is the first double beyond the range; every double below it converts exactly.
    constexpr double Beyond = 9223372036854775808.0;
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= Beyond) {
        return std::numeric_limits<qint64>::max();
    }
    if (value <= -Beyond) {
        return std::numeric_limits<qint64>::min();
    }
    return std::llround(value);
}

} // namespace taviro
