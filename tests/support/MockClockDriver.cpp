#include "MockClockDriver.h"

#include <QAbstractEventDispatcher>
#include <QThread>

namespace taviro {

MockClockDriver::MockClockDriver(MockClock& clock)
    : m_clock(clock)
{}

MockClockDriver::~MockClockDriver()
{
    stop();
}

void MockClockDriver::start()
{
    if (m_connection) {
        return;
    }
    m_clock.takeMonotonicRead();
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
    m_connection = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] { step(); });
}

void MockClockDriver::stop()
{
    QObject::disconnect(m_connection);
    m_connection = {};
}

void MockClockDriver::step()
{
    if (!m_clock.takeMonotonicRead()) {
        return;
    }
    m_clock.advanceSeconds(1);
    ++m_steps;
    if (m_onStep) {
        m_onStep();
        // What the test read there is not the code under test waiting.
        m_clock.takeMonotonicRead();
    }
    // The waiting code sleeps until a real-time deadline of its own; wake it to read the clock.
    QAbstractEventDispatcher::instance(QThread::currentThread())->wakeUp();
}

} // namespace taviro
