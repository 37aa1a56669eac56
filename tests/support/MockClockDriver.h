#pragma once

#include "MockClock.h"

#include <QTimer>

namespace taviro {

// Moves a MockClock one second forwards each time the event loop has run for `intervalMs`, so
// that waits measured on it pass quickly while events keep running as they would in real time.
class MockClockDriver
{
public:
    explicit MockClockDriver(MockClock& clock, int intervalMs = 1);

    void start() { m_timer.start(); }
    void stop() { m_timer.stop(); }
    int steps() const { return m_steps; }

private:
    QTimer m_timer;
    int m_steps = 0;
};

} // namespace taviro
