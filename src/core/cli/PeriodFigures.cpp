/*
 * Turns the remaining hours and megabytes into whole seconds and bytes, giving nothing where the
 * period has no limit of that kind.
 */
#include "cli/PeriodFigures.h"

#include "cli/MachineValues.h"

namespace taviro {

std::optional<qint64> PeriodFigures::remainingSeconds() const
{
    if (remainingTime.state == RemainingFigures::State::NoLimit) {
        return std::nullopt;
    }
    return secondsOf(remainingTime.amount);
}

std::optional<qint64> PeriodFigures::remainingBytes() const
{
    if (remainingData.state == RemainingFigures::State::NoLimit) {
        return std::nullopt;
    }
    return bytesOf(remainingData.amount);
}

} // namespace taviro
