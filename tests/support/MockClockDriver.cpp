#include "MockClockDriver.h"

namespace taviro {

MockClockDriver::MockClockDriver(MockClock& clock, int intervalMs)
{
    m_timer.setInterval(intervalMs);
    QObject::connect(&m_timer, &QTimer::timeout, [this, &clock] {
        clock.advanceSeconds(1);
        ++m_steps;
    });
}

} // namespace taviro
