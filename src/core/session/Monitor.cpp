#include "session/Monitor.h"

#include <QCoreApplication>

#include "accounts/UsageTotals.h"
#include "base/Clock.h"
#include "base/WholeSecond.h"
#include "net/ConnectionLayer.h"
#include "prompts/ErrorReporter.h"
#include "session/MonitorHooks.h"
#include "session/SessionRecorder.h"
#include "session/SystemDateGuard.h"
#include "session/TotalsRefresh.h"
#include "storage/usagelog/DatabaseBackup.h"
#include "storage/usagelog/UsageLog.h"
#include "users/Supervision.h"

namespace taviro {

namespace {
// Ticks land this long after the clock's second changes, so that timer jitter neither skips a
// second nor counts one twice.
constexpr int TickOffsetMs = 50;
} // namespace

Monitor::Monitor(const Clock& clock, ConnectionLayer& connection, SessionRecorder& recorder,
                 UsageTotals& totals, TotalsRefresh& refresh, Supervision& supervision,
                 SystemDateGuard& dateGuard, UsageLog& log, MonitorHooks& hooks, ErrorReporter& errors,
                 QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_connection(connection)
    , m_recorder(recorder)
    , m_totals(totals)
    , m_refresh(refresh)
    , m_supervision(supervision)
    , m_dateGuard(dateGuard)
    , m_log(log)
    , m_hooks(hooks)
    , m_errors(errors)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        scheduleNextTick();
        tick();
    });
}

QString Monitor::tickErrorMessage()
{
    return QCoreApplication::translate(
        "Monitor", "The error occurred while updating the current session.  Check the log to ensure the "
                   "session time/data is being reported correctly.");
}

void Monitor::start()
{
    // The first tick at once, so a connection that is already up is recorded from the start;
    // the next ones follow the clock's seconds.
    m_timer.start(0);
}

void Monitor::stop()
{
    m_timer.stop();
}

void Monitor::scheduleNextTick()
{
    // About 1000 ms, aligned to the clock's seconds.
    const int msecIntoSecond = m_clock.now().time().msec();
    m_timer.start(1000 - msecIntoSecond + TickOffsetMs);
}

int Monitor::dayCount() const
{
    const QDateTime& start = m_recorder.session().start;
    if (!start.isValid()) {
        return 0;
    }
    return static_cast<int>(start.date().daysTo(m_clock.now().date()));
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
    if (days == 1) {
        step(QStringLiteral("SplitSession"), [this] { m_recorder.splitSession(true); });
    }

    bool connected = m_online;
    step(QStringLiteral("IsConnected"), [this, &connected] { connected = m_connection.isConnected(); });
    if (connected) {
        m_totals.setAccount(m_connection.active().account);
    }
    const bool moved =
        connected && m_online && m_connection.active().entryName != m_recorder.session().entryName;
    if (moved && m_connection.active().renamedFrom == m_recorder.session().entryName) {
        // The same connection under another name (its NetworkManager profile's): the session goes on.
        step(QStringLiteral("RenameSession"), [this] {
            m_recorder.renameSession(m_connection.active().entryName, m_connection.active().account);
        });
        stayOnline(days);
    } else if (moved) {
        // The connection moved to another entry between two ticks (a VPN, another Wi-Fi profile):
        // the first entry's session ends and the second's begins.
        goOffline();
        goOnline();
    } else if (connected && m_online) {
        stayOnline(days);
    } else if (connected) {
        goOnline();
    } else if (m_online) {
        goOffline();
    }

    if (!m_online) {
        m_recorder.clearCarriedUsage();
        // Seen offline, the interrupted segment's connection did not stay up: whatever comes up
        // later is a session of its own.
        m_recorder.dropResumable();
    }
    emit ticked();
}

void Monitor::stayOnline(int days)
{
    step(QStringLiteral("CheckSystemDateChange"),
         [this, days] { m_dateGuard.checkSystemDateChange(days, m_recorder.session().start.date()); });
    step(QStringLiteral("UpdateCurrentSession"), [this] { m_recorder.updateCurrentSession(); });
    if (m_clock.now().time().second() % 5 == 0) {
        step(QStringLiteral("RefreshTotals"), [this] { m_refresh.refreshTotals(false); });
        step(QStringLiteral("CheckTimeLimits"), [this] { m_hooks.limits().checkTimeLimits(); });
        step(QStringLiteral("CheckDataLimits"), [this] { m_hooks.limits().checkDataLimits(); });
    }
}

void Monitor::goOnline()
{
    std::array<quint64, 2> bytesAtStart{};
    step(QStringLiteral("GetBytesTransferred"), [this, &bytesAtStart] {
        bytesAtStart = {m_connection.getBytesTransferred(true), m_connection.getBytesTransferred(false)};
    });
    const ActiveConnection& active = m_connection.active();
    bool resumed = false;
    step(QStringLiteral("RecoverInterruptedSession"), [this, &active, &bytesAtStart, &resumed] {
        resumed = m_recorder.resumeInterrupted(active.entryName, bytesAtStart);
    });
    if (!resumed) {
        m_recorder.beginSegment(toWholeSecond(m_clock.now()), active.entryName, active.account, bytesAtStart);
    }
    m_online = true;
    emit onlineChanged(true);
    if (!resumed) {
        step(QStringLiteral("StartSessionRecord"), [this] { m_recorder.startSessionRecord(); });
    }
    step(QStringLiteral("MarkCurrentSessionRow"), [this] { m_recorder.markCurrentSessionRow(); });
    if (m_supervision.usersEnabled() && m_supervision.nobodyLoggedIn()) {
        step(QStringLiteral("ForceLogin"), [this] { m_hooks.login().forceLogin(); });
    }
}

void Monitor::goOffline()
{
    m_online = false;
    emit onlineChanged(false);
    m_supervision.endSessionOverrides();
    step(QStringLiteral("UpdateCurrentSession"), [this] { m_recorder.completeSegmentNow(); });
    m_recorder.clearRunningRow();
    // The totals hold the stored rows alone again, the session's last second included.
    m_totals.clearRunningSegment();
    step(QStringLiteral("RefreshTotals"), [this] { m_totals.refreshTotals(); });
    step(QStringLiteral("ResetSessionDisplay"), [this] { m_recorder.resetSessionDisplay(); });
    step(QStringLiteral("MirrorSession"), [this] { m_recorder.mirrorSession(MirrorMode::SessionClosed); });
    if (m_supervision.usersEnabled()) {
        m_supervision.setCurrentUser(Supervision::World);
        emit currentUserChanged(m_supervision.currentUser());
    }
    // On the backup's own thread: the next tick, and a session that starts meanwhile, go on.
    step(QStringLiteral("BackupDatabase"), [this] { DatabaseBackup::startBackup(m_log); });
}

} // namespace taviro
