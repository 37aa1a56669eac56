#include "maintenance/MissedSession.h"

#include <algorithm>
#include <cmath>

namespace taviro {

QDateTime MissedSession::end() const
{
    const double totalMinutes = hours * 60 + minutes;
    // Beyond any real session; keeps the sum of seconds far from overflowing.
    constexpr double Longest = 100.0 * 366 * 24 * 60;
    const qint64 whole = qint64(std::llround(std::clamp(totalMinutes, -Longest, Longest)));
    return start().addSecs(whole * 60);
}

} // namespace taviro
