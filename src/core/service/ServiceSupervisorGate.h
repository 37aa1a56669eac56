#pragma once

#include "users/SupervisorGate.h"

#include <QObject>

#include <functional>

class QEventLoop;

namespace taviro {

// The supervisor's password for a guarded action of the system service. A call that brought the
// right password grants it for what it runs; otherwise the question goes out as a signal and the
// service waits 30 seconds for the password (AnswerSupervisor), with the tick going on; under a
// countdown the caller hangs up when it does not come.
class ServiceSupervisorGate final : public QObject, public SupervisorGate
{
    Q_OBJECT

public:
    explicit ServiceSupervisorGate(std::function<bool()> online, QObject* parent = nullptr);

    bool askSupervisorPassword(bool countdown) override;

    // While it lives, the supervisor's password counts as given.
    class Grant
    {
    public:
        explicit Grant(ServiceSupervisorGate& gate);
        ~Grant();
        Grant(const Grant&) = delete;
        Grant& operator=(const Grant&) = delete;

    private:
        ServiceSupervisorGate& m_gate;
    };

    bool isAsking() const { return m_waiting != nullptr; }
    // The right password came for the question that waits.
    void confirm();

signals:
    void supervisorQuestion(bool countdown);

private:
    std::function<bool()> m_online;
    QEventLoop* m_waiting = nullptr;
    bool m_confirmed = false;
    bool m_granted = false;
};

} // namespace taviro
