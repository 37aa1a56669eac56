#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace taviro {

// A once-a-second countdown for a question that answers itself: it ends when the seconds run out
// or, at the next second, once what it waits on has gone (the connection). The dialogs that
// threaten a hang-up (a usage limit, a login) show it.
class Countdown : public QObject
{
    Q_OBJECT

public:
    static constexpr int DefaultSeconds = 30;

    explicit Countdown(std::function<bool()> stillValid, int seconds = DefaultSeconds,
                       QObject* parent = nullptr);

    // How long a second lasts; tests shorten it.
    void setSecondLength(int milliseconds) { m_timer.setInterval(milliseconds); }

    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }
    int secondsLeft() const { return m_secondsLeft; }

signals:
    // A second has gone by; `secondsLeft` is above 0.
    void ticked(int secondsLeft);
    // The seconds ran out (`expired`) or what the countdown waits on went (not `expired`).
    void finished(bool expired);

private:
    void tick();

    std::function<bool()> m_stillValid;
    QTimer m_timer;
    int m_secondsLeft;
};

} // namespace taviro
