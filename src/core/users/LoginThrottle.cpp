/*
 * Counts wrong passwords in a row and sets the earliest monotonic time at which the next attempt
 * may be checked.
 */
#include "users/LoginThrottle.h"

#include "base/Clock.h"

#include <algorithm>

namespace taviro {

LoginThrottle::LoginThrottle(const Clock& clock)
    : m_clock(clock)
{}

int LoginThrottle::secondsToWait() const
{
    const qint64 leftMs = m_notBeforeMs - m_clock.monotonicMs();
    return leftMs > 0 ? int((leftMs + 999) / 1000) : 0;
}

void LoginThrottle::recordFailure()
{
    ++m_failures;
    if (m_failures >= FreeAttempts) {
        // The fifth failure gives 1 second, the sixth 2, the tenth 32, which is capped to 30; the
        // limit of 5 keeps the shift small.
        const int doublings = std::min(m_failures - FreeAttempts, 5);
        const int seconds = std::min(1 << doublings, LongestWaitSeconds);
        m_notBeforeMs = m_clock.monotonicMs() + qint64(seconds) * 1000;
    }
}

void LoginThrottle::recordSuccess()
{
    m_failures = 0;
    m_notBeforeMs = 0;
}

} // namespace taviro
