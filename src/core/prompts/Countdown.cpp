/*
 * Counts m_secondsLeft down on a QTimer, consulting stillValid before each decrement. It emits
 * ticked while seconds remain, and emits finished once, stopping itself, when the seconds run out
 * or the check fails.
 */
#include "prompts/Countdown.h"

namespace taviro {

Countdown::Countdown(std::function<bool()> stillValid, int seconds, QObject* parent)
    : QObject(parent)
    , m_stillValid(std::move(stillValid))
    , m_secondsLeft(seconds)
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &Countdown::tick);
}

void Countdown::start()
{
    m_timer.start();
}

void Countdown::stop()
{
    m_timer.stop();
}

void Countdown::tick()
{
    // An empty function never ends the countdown early.
    if (m_stillValid && !m_stillValid()) {
        stop();
        emit finished(false);
        return;
    }
    // From 30, the first tick emits ticked(29). The tick that reaches 0 emits finished(true)
    // instead of ticked(0), so a countdown of 1 finishes on its first tick.
    --m_secondsLeft;
    if (m_secondsLeft > 0) {
        emit ticked(m_secondsLeft);
        return;
    }
    stop();
    emit finished(true);
}

} // namespace taviro
