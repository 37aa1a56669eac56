/*
 * Polls the connection about once a second and turns what it sees into session transitions. Each
 * tick first splits the session when the calendar day has changed by one. It then asks the
 * connection layer whether a link is up and stays online, goes online or goes offline. Finally it
 * clears the carried usage whenever no session runs and emits ticked. The single-shot timer is
 * re-armed from the clock at every tick, and tick does nothing while m_active is false. Each call
 * into another component is guarded with the tick error message.
 */
#include "monitor/Monitor.h"

#include "accounts/UsageTotals.h"
#include "monitor/Clock.h"
#include "monitor/ErrorReporter.h"
#include "monitor/MonitorHooks.h"
#include "monitor/MonitorState.h"
#include "monitor/SessionRecorder.h"
#include "monitor/SystemDateGuard.h"
#include "monitor/WholeSecond.h"
#include "net/ConnectionLayer.h"
#include "storage/DatabaseBackup.h"
#include "storage/UsageLog.h"

namespace taviro {

namespace {
// Ticks land this long after the clock's second changes, so that timer jitter neither skips a
// second nor counts one twice.
constexpr int TickOffsetMs = 50;
} // namespace

Monitor::Monitor(MonitorState& state, const Clock& clock, ConnectionLayer& connection,
                 SessionRecorder& recorder, UsageTotals& totals, SystemDateGuard& dateGuard, UsageLog& log,
                 MonitorHooks& hooks, ErrorReporter& errors, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_clock(clock)
    , m_connection(connection)
    , m_recorder(recorder)
    , m_totals(totals)
    , m_dateGuard(dateGuard)
    , m_log(log)
    , m_hooks(hooks)
    , m_errors(errors)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    // The next tick is scheduled before this one runs, so a slow tick does not push the following
    // ones later.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        scheduleNextTick();
        tick();
    });
}

QString Monitor::tickErrorMessage()
{
    return QStringLiteral(
        "The error occured while updating the current session.  Check the log to ensure the "
        "session time/data is being reported correctly.");
}

void Monitor::start()
{
    scheduleNextTick();
}

void Monitor::stop()
{
    m_timer.stop();
}

void Monitor::scheduleNextTick()
{
    // About 1000 ms, aligned to the clock's seconds.
    const int msecIntoSecond = m_clock.now().time().msec();
    // Example: at 12:00:00.730 the wait is 1000 − 730 + 50 = 320 ms, so the tick lands at
    // 12:00:01.050.
    m_timer.start(1000 - msecIntoSecond + TickOffsetMs);
}

int Monitor::dayCount() const
{
    // With no session there are zero days, so no split happens.
    if (!m_state.SessionStart.isValid()) {
        return 0;
    }
    // Counts calendar dates, not elapsed time: a session started at 23:59 gives 1 at 00:00.
    return static_cast<int>(m_state.SessionStart.date().daysTo(m_clock.now().date()));
}

bool Monitor::step(const QString& source, const std::function<void()>& work)
{
    return m_errors.guard(source, tickErrorMessage(), true, work);
}

void Monitor::tick()
{
    if (!m_active) {
        return;
    }
    const int days = dayCount();
    // Only a change of exactly one day splits here. The split moves SessionStart to now, so the
    // next ticks count 0; other counts reach CheckSystemDateChange instead.
    if (days == 1) {
        step(QStringLiteral("SplitSession"), [this] { m_recorder.SplitSession(true); });
    }

    // Starts from the current state, so a failing IsConnected guard causes no transition.
    bool connected = m_state.Online;
    step(QStringLiteral("IsConnected"), [this, &connected] { connected = m_connection.IsConnected(); });
    if (connected && m_state.Online) {
        stayOnline(days);
    } else if (connected) {
        goOnline();
    } else if (m_state.Online) {
        goOffline();
    }

    // Zeroing the carried figures here keeps a later session from adding in segments of an earlier
    // one.
    if (!m_state.Online) {
        m_state.CarriedUsage = {};
    }
    emit ticked();
}

void Monitor::stayOnline(int days)
{
    step(QStringLiteral("CheckSystemDateChange"), [this, days] { m_dateGuard.CheckSystemDateChange(days); });
    step(QStringLiteral("UpdateCurrentSession"), [this] { m_recorder.UpdateCurrentSession(); });
    // Totals and limit checks run only when the clock's seconds are 0, 5, 10 and so on, not on
    // every tick.
    if (m_clock.now().time().second() % 5 == 0) {
        step(QStringLiteral("RefreshTotals"), [this] { m_totals.RefreshTotals(false); });
        step(QStringLiteral("CheckTimeLimits"), [this] { m_hooks.limits().CheckTimeLimits(); });
        step(QStringLiteral("CheckDataLimits"), [this] { m_hooks.limits().CheckDataLimits(); });
    }
}

void Monitor::goOnline()
{
    // The counters are read before SessionStart is set, so the new session counts only bytes moved
    // from here on.
    step(QStringLiteral("GetBytesTransferred"), [this] {
        m_state.BytesAtStart = {m_connection.GetBytesTransferred(true),
                                m_connection.GetBytesTransferred(false)};
    });
    // Truncated to the whole second, because the row's key is built from this value.
    m_state.SessionStart = toWholeSecond(m_clock.now());
    m_state.Online = true;
    emit onlineChanged(true);
    m_state.SupervisorOverride = false;
    step(QStringLiteral("StartSessionRecord"), [this] { m_recorder.StartSessionRecord(); });
    step(QStringLiteral("MarkCurrentSessionRow"), [this] { m_recorder.MarkCurrentSessionRow(); });
    // With users enabled, a session that begins while the user is still World forces a login.
    if (m_state.UsersEnabled && m_state.CurrentUser.compare(MonitorState::World, Qt::CaseInsensitive) == 0) {
        step(QStringLiteral("ForceLogin"), [this] { m_hooks.login().ForceLogin(); });
    }
}

void Monitor::goOffline()
{
    // The state turns offline first. The final update then writes the log-off time before
    // ResetSessionDisplay invalidates SessionStart, after which updates do nothing.
    m_state.Online = false;
    emit onlineChanged(false);
    step(QStringLiteral("UpdateCurrentSession"), [this] { m_recorder.completeSegmentNow(); });
    m_recorder.clearRunningRow();
    step(QStringLiteral("ResetSessionDisplay"), [this] { m_recorder.ResetSessionDisplay(); });
    step(QStringLiteral("MirrorSession"), [this] { m_recorder.MirrorSession(MirrorMode::SessionClosed); });
    if (m_state.UsersEnabled) {
        m_state.CurrentUser = MonitorState::World;
        emit currentUserChanged(m_state.CurrentUser);
    }
    step(QStringLiteral("BackupDatabase"), [this] { DatabaseBackup::BackupDatabase(m_log); });
}

} // namespace taviro
