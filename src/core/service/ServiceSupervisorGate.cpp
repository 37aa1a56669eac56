/*
 * Asks for the supervisor's password by signal and blocks in a nested event loop until confirm
 * quits it or a Countdown finishes. While a Grant lives, every ask succeeds at once. Only one
 * question waits at a time.
 */
#include "service/ServiceSupervisorGate.h"

#include "prompts/Countdown.h"

#include <QEventLoop>

namespace taviro {

ServiceSupervisorGate::ServiceSupervisorGate(std::function<bool()> online, QObject* parent)
    : QObject(parent)
    , m_online(std::move(online))
{}

bool ServiceSupervisorGate::askSupervisorPassword(bool countdown)
{
    if (m_granted) {
        return true;
    }
    if (m_waiting) {
        return false;
    }
    emit supervisorQuestion(countdown);
    QEventLoop waiting;
    // Without a countdown, an always-true check takes the place of m_online.
    Countdown timeLeft(countdown ? m_online : std::function<bool()>([] { return true; }));
    connect(&timeLeft, &Countdown::finished, &waiting, &QEventLoop::quit);
    m_confirmed = false;
    m_waiting = &waiting;
    timeLeft.start();
    waiting.exec();
    m_waiting = nullptr;
    return m_confirmed;
}

void ServiceSupervisorGate::confirm()
{
    if (m_waiting) {
        m_confirmed = true;
        m_waiting->quit();
    }
}

ServiceSupervisorGate::Grant::Grant(ServiceSupervisorGate& gate)
    : m_gate(gate)
{
    m_gate.m_granted = true;
}

ServiceSupervisorGate::Grant::~Grant()
{
    // Grants do not nest: the first one destroyed clears the flag.
    m_gate.m_granted = false;
}

} // namespace taviro
