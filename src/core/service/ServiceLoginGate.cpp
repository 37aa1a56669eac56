/*
 * Asks the desktop programs for a login by signal and, when the users settings turn forced login
 * on, runs a countdown whose expiry starts repeated hang-ups. Ticks go out as countdownTicked, an
 * expiry as a zero tick, and loginDone stops both phases. isCountingDown spans both phases, so a
 * request during the hang-ups starts no second countdown.
 */
#include "service/ServiceLoginGate.h"

#include "prompts/Countdown.h"
#include "storage/settings/UsersSettings.h"

namespace taviro {

ServiceLoginGate::ServiceLoginGate(SettingsStore& settings, std::function<bool()> online,
                                   std::function<void()> hangUp, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_online(online)
    , m_repeatedHangUp(std::move(online), std::move(hangUp))
{}

ServiceLoginGate::~ServiceLoginGate() = default;

void ServiceLoginGate::forceLogin()
{
    emit loginRequested();
    if (!UsersSettings(m_settings).forceLogin() || isCountingDown()) {
        return;
    }
    m_countdown = std::make_unique<Countdown>(m_online);
    connect(m_countdown.get(), &Countdown::ticked, this, &ServiceLoginGate::countdownTicked);
    connect(m_countdown.get(), &Countdown::finished, this, &ServiceLoginGate::countdownFinished);
    emit countdownTicked(m_countdown->secondsLeft());
    m_countdown->start();
}

void ServiceLoginGate::loginDone()
{
    if (m_countdown) {
        m_countdown->stop();
    }
    m_repeatedHangUp.stop();
}

bool ServiceLoginGate::isCountingDown() const
{
    return (m_countdown && m_countdown->isRunning()) || m_repeatedHangUp.isActive();
}

void ServiceLoginGate::countdownFinished(bool expired)
{
    if (!expired) {
        return;
    }
    emit countdownTicked(0);
    m_repeatedHangUp.start();
}

} // namespace taviro
