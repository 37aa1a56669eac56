#pragma once

#include "users/LoginGate.h"

#include "session/RepeatedHangUp.h"

#include <QObject>

#include <functional>
#include <memory>

namespace taviro {

class Countdown;
class SettingsStore;

// The forced login of the system service: a session started with nobody logged in asks the
// desktop programs for a login (a signal) and returns at once. With "ForceLogin" a countdown runs
// in the service itself, so that a killed client changes nothing: when it ends before a login the
// line is hung up, again each second until it is down.
class ServiceLoginGate final : public QObject, public LoginGate
{
    Q_OBJECT

public:
    ServiceLoginGate(SettingsStore& settings, std::function<bool()> online, std::function<void()> hangUp,
                     QObject* parent = nullptr);
    ~ServiceLoginGate() override;

    void forceLogin() override;
    // Somebody logged in: the countdown stops.
    void loginDone();
    bool isCountingDown() const;

signals:
    void loginRequested();
    void countdownTicked(int secondsLeft);

private:
    void countdownFinished(bool expired);

    SettingsStore& m_settings;
    std::function<bool()> m_online;
    std::unique_ptr<Countdown> m_countdown;
    RepeatedHangUp m_repeatedHangUp;
};

} // namespace taviro
