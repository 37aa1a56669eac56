#pragma once

#include <QtGlobal>

namespace taviro {

class Clock;

// Slows down guessing: after five wrong passwords in a row, each further attempt is checked only
// once a wait has passed: 1 second before the sixth attempt, then 2, 4 ... up to 30 seconds. A right
// password starts the count again. Waits are measured on the monotonic clock.
class LoginThrottle
{
public:
    static constexpr int FreeAttempts = 5;
    static constexpr int LongestWaitSeconds = 30;

    explicit LoginThrottle(const Clock& clock);

    // Whole seconds (rounded up) until the next attempt may be checked; 0 when it may be now.
    int secondsToWait() const;
    void recordFailure();
    void recordSuccess();
    int failuresInARow() const { return m_failures; }

private:
    const Clock& m_clock;
    int m_failures = 0;
    qint64 m_notBeforeMs = 0;
};

} // namespace taviro
