/*
 * The machine's real Clock, whose monotonic milliseconds count from its own construction.
 */
#pragma once

#include "base/Clock.h"

#include <QElapsedTimer>

namespace taviro {

class SystemClock final : public Clock
{
public:
    SystemClock();
    QDateTime now() const override;
    qint64 monotonicMs() const override;

private:
    QElapsedTimer m_monotonic;
};

} // namespace taviro
