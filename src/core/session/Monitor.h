#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace taviro {

class Clock;
class ConnectionLayer;
class ErrorReporter;
class MonitorHooks;
class SessionRecorder;
class Supervision;
class SystemDateGuard;
class TotalsRefresh;
class UsageLog;
class UsageTotals;

// The once-a-second tick: notices the connection coming up and going down, records the session
// while it lasts, splits it at midnight, and every fifth second of the clock refreshes the totals
// and checks the limits. Every step runs on its own: a failing step is reported and the tick goes
// on with the next one. The tick reads the state afresh each time, since it may run inside other
// code that waits (a dialog, a hang-up).
class Monitor : public QObject
{
    Q_OBJECT

public:
    Monitor(const Clock& clock, ConnectionLayer& connection, SessionRecorder& recorder, UsageTotals& totals,
            TotalsRefresh& refresh, Supervision& supervision, SystemDateGuard& dateGuard, UsageLog& log,
            MonitorHooks& hooks, ErrorReporter& errors, QObject* parent = nullptr);

    // Whether a session is being recorded: the connection was up at the last tick.
    bool isOnline() const { return m_online; }

    // Ticks run once the program's window (or the headless program) is up; before that, a tick
    // does nothing.
    void setActive(bool active) { m_active = active; }
    bool isActive() const { return m_active; }

    // Starts and stops the timer; tests call tick() themselves.
    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }

    void tick();

    // Day boundaries from the running segment's start to today; 0 when no segment runs.
    int dayCount() const;

    static QString tickErrorMessage();

signals:
    void onlineChanged(bool online);
    // "World" again at a session's end when users must identify themselves.
    void currentUserChanged(const QString& user);
    void ticked();

private:
    void goOnline();
    void stayOnline(int days);
    void goOffline();
    bool step(const QString& source, const std::function<void()>& work);
    void scheduleNextTick();

    const Clock& m_clock;
    ConnectionLayer& m_connection;
    SessionRecorder& m_recorder;
    UsageTotals& m_totals;
    TotalsRefresh& m_refresh;
    Supervision& m_supervision;
    SystemDateGuard& m_dateGuard;
    UsageLog& m_log;
    MonitorHooks& m_hooks;
    ErrorReporter& m_errors;
    QTimer m_timer;
    bool m_active = false;
    bool m_online = false;
};

} // namespace taviro
