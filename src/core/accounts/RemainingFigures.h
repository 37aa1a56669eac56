#pragma once

#include "accounts/UsageFigures.h"

#include <QObject>

#include <array>

namespace taviro {

// What is left of each limit of the account in use, by period and kind: nothing shown where the
// period has no limit, the amount left, or a limit passed.
class RemainingFigures : public QObject
{
    Q_OBJECT

public:
    enum class State
    {
        NoLimit,
        Left,
        Over
    };
    struct Remaining
    {
        State state = State::NoLimit;
        double amount = 0; // hours or megabytes left, when Left
    };

    using QObject::QObject;

    Remaining remaining(UsagePeriod period, UsageKind kind) const;
    bool isOver(UsagePeriod period, UsageKind kind) const;
    bool anyOver() const;
    // Empty without a limit; "Over Time!" or "Over Data!" once passed.
    QString text(UsagePeriod period, UsageKind kind) const;

    void set(UsagePeriod period, UsageKind kind, const Remaining& remaining);

signals:
    void changed(taviro::UsagePeriod period, taviro::UsageKind kind);

private:
    std::array<std::array<Remaining, 2>, 4> m_remaining{};
};

} // namespace taviro
