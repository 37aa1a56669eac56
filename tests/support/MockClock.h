#pragma once

#include "base/Clock.h"

#include <utility>

namespace taviro {

// A clock that moves only when a test moves it.
class MockClock final : public Clock
{
public:
    explicit MockClock(const QDateTime& start = QDateTime(QDate(2026, 3, 14), QTime(10, 0, 0)))
        : m_now(start)
    {}

    QDateTime now() const override { return m_now; }
    qint64 monotonicMs() const override
    {
        m_monotonicRead = true;
        return m_monotonicMs;
    }

    void setNow(const QDateTime& now) { m_now = now; }
    // Advances both the wall clock and the monotonic clock.
    void advanceSeconds(qint64 seconds)
    {
        m_now = m_now.addSecs(seconds);
        m_monotonicMs += seconds * 1000;
    }
    // The same by a part of a second, for the moments between the clock's whole seconds.
    void advanceMs(qint64 ms)
    {
        m_now = m_now.addMSecs(ms);
        m_monotonicMs += ms;
    }

    // Whether the code under test has read the monotonic clock since the last call: code that
    // measures a wait reads it before it waits.
    bool takeMonotonicRead() { return std::exchange(m_monotonicRead, false); }

private:
    QDateTime m_now;
    qint64 m_monotonicMs = 0;
    mutable bool m_monotonicRead = false;
};

} // namespace taviro
