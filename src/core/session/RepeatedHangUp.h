#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace taviro {

// A hang-up that does not give up: tried now and again each second until the line is down (a
// system that did not carry it out, a line that came back), then it stops by itself. What ends a
// countdown of a login or of the supervisor's password.
class RepeatedHangUp : public QObject
{
    Q_OBJECT

public:
    RepeatedHangUp(std::function<bool()> online, std::function<void()> hangUp, QObject* parent = nullptr);

    // How long a second lasts; tests shorten it.
    void setSecondLength(int milliseconds) { m_timer.setInterval(milliseconds); }
    void start();
    void stop() { m_timer.stop(); }
    bool isActive() const { return m_timer.isActive(); }

signals:
    // The line is down; no further attempt follows.
    void lineDown();

private:
    void attempt();

    std::function<bool()> m_online;
    std::function<void()> m_hangUp;
    QTimer m_timer;
    bool m_hangingUp = false;
};

} // namespace taviro
