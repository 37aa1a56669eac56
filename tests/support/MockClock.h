#pragma once

#include "base/Clock.h"

namespace taviro {

// A clock that moves only when a test moves it.
class MockClock final : public Clock
{
public:
    explicit MockClock(const QDateTime& start = QDateTime(QDate(2026, 3, 14), QTime(10, 0, 0)))
        : m_now(start)
    {}

    QDateTime now() const override { return m_now; }
    qint64 monotonicMs() const override { return m_monotonicMs; }

    void setNow(const QDateTime& now) { m_now = now; }
    // Advances both the wall clock and the monotonic clock.
    void advanceSeconds(qint64 seconds)
    {
        m_now = m_now.addSecs(seconds);
        m_monotonicMs += seconds * 1000;
    }

private:
    QDateTime m_now;
    qint64 m_monotonicMs = 0;
};

} // namespace taviro
