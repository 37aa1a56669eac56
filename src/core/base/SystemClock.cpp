/*
 * Local wall time, and monotonic milliseconds counted from when the clock was built.
 */
#include "base/SystemClock.h"

namespace taviro {

SystemClock::SystemClock()
{
    m_monotonic.start();
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

qint64 SystemClock::monotonicMs() const
{
    return m_monotonic.elapsed();
}

} // namespace taviro
