/*
 * Counts session time as whole seconds in the four PeakRates slots, and turns the sums into money
 * only in cost.
 */
#include "accounts/ChargedSeconds.h"

#include "base/NumberTexts.h"

#include <cmath>

namespace taviro {

qint64 SessionSeconds(const SessionRow& row)
{
    // TotalSessionTime is in hours: 1.5 h becomes 5400 s.
    const double seconds = roundHalfEven(row.TotalSessionTime.value_or(0) * 3600.0);
    // Beyond a century a figure is damage, not a session.
    constexpr double Longest = 100.0 * 366 * 86400;
    // A NaN, infinite or non-positive figure counts 0; longer ones are capped at a century.
    return std::isfinite(seconds) && seconds > 0 ? qint64(std::min(seconds, Longest)) : 0;
}

void ChargedSeconds::add(const SessionRow& row, const PeakWindows& windows, int sign)
{
    const PeakSplit split = windows.on(row.Date).split(row.TimeLogOn, SessionSeconds(row));
    // Saturday and Sunday (dayOfWeek 6 and 7) fill slots 2 and 3, other days 0 and 1.
    const size_t first = row.Date.dayOfWeek() >= Qt::Saturday ? 2 : 0;
    seconds[first] += sign * split.peak;
    seconds[first + 1] += sign * split.offPeak;
}

void ChargedSeconds::add(const ChargedSeconds& other)
{
    for (size_t i = 0; i < seconds.size(); ++i) {
        seconds[i] += other.seconds[i];
    }
}

double ChargedSeconds::cost(const PeakRates& rates, double secondsPerUnit) const
{
    double total = 0;
    for (size_t i = 0; i < seconds.size(); ++i) {
        // E.g. 5400 s at 2.00 per hour, with 3600 seconds per unit, costs 3.00.
        total += rates[i] * double(seconds[i]) / secondsPerUnit;
    }
    return total;
}

} // namespace taviro
