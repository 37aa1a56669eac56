/*
 * Keeps a Remaining value for each pair of period and kind in a 4-by-2 array and turns it into
 * display text. Each set emits changed with the pair it replaced.
 */
#include "accounts/RemainingFigures.h"

#include <QCoreApplication>

namespace taviro {

RemainingFigures::Remaining RemainingFigures::remaining(UsagePeriod period, UsageKind kind) const
{
    // The enum values index the array directly, so they must stay below 4 for periods and 2 for
    // kinds.
    return m_remaining[size_t(period)][size_t(kind)];
}

bool RemainingFigures::isOver(UsagePeriod period, UsageKind kind) const
{
    return remaining(period, kind).state == State::Over;
}

bool RemainingFigures::anyOver() const
{
    for (const auto& period : m_remaining) {
        for (const Remaining& remaining : period) {
            if (remaining.state == State::Over) {
                return true;
            }
        }
    }
    return false;
}

QString RemainingFigures::text(UsagePeriod period, UsageKind kind) const
{
    const Remaining figure = remaining(period, kind);
    switch (figure.state) {
    case State::NoLimit:
        return {};
    case State::Left:
        return UsageFigures::textOf(kind, figure.amount);
    case State::Over:
        // Over breaks out to pick its message by kind; any kind but Time reads "Over Data!".
        break;
    }
    return kind == UsageKind::Time ? QCoreApplication::translate("RemainingFigures", "Over Time!")
                                   : QCoreApplication::translate("RemainingFigures", "Over Data!");
}

void RemainingFigures::set(UsagePeriod period, UsageKind kind, const Remaining& remaining)
{
    m_remaining[size_t(period)][size_t(kind)] = remaining;
    emit changed(period, kind);
}

} // namespace taviro
