#include "session/RepeatedHangUp.h"

namespace taviro {

RepeatedHangUp::RepeatedHangUp(std::function<bool()> online, std::function<void()> hangUp, QObject* parent)
    : QObject(parent)
    , m_online(std::move(online))
    , m_hangUp(std::move(hangUp))
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &RepeatedHangUp::attempt);
}

void RepeatedHangUp::start()
{
    m_timer.start();
    attempt();
}

void RepeatedHangUp::attempt()
{
    if (!m_online()) {
        m_timer.stop();
        emit lineDown();
        return;
    }
    if (m_hangingUp) {
        return;
    }
    // A hang-up waits for the line with events running, in which the timer fires again.
    m_hangingUp = true;
    m_hangUp();
    m_hangingUp = false;
}

} // namespace taviro
