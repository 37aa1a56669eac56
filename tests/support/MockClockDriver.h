#pragma once

#include "MockClock.h"

#include <QMetaObject>

#include <functional>

namespace taviro {

// Lets a MockClock pass while the code under test waits on it, and only then: each time the event
// loop is about to sleep with nothing left to do, and the code has read the monotonic clock since
// the last step (it is measuring a wait), the clock moves one second on and the loop wakes to look
// at it. Waits that are not measured on the clock (a reply over D-Bus, a file being written) make
// no time pass, however slow the machine is; a wait of three seconds always ends at exactly three.
class MockClockDriver
{
public:
    explicit MockClockDriver(MockClock& clock);
    ~MockClockDriver();
    MockClockDriver(const MockClockDriver&) = delete;
    MockClockDriver& operator=(const MockClockDriver&) = delete;

    void start();
    void stop();
    int steps() const { return m_steps; }

    // Runs after each step, with the clock already moved: a test plays the world's part here (a
    // line that drops at ten seconds, an activation that completes at five).
    void onStep(std::function<void()> action) { m_onStep = std::move(action); }

private:
    void step();

    MockClock& m_clock;
    QMetaObject::Connection m_connection;
    std::function<void()> m_onStep;
    int m_steps = 0;
};

} // namespace taviro
