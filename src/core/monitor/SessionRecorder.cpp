/*
 * Keeps the running session's log row and figures in step with the connection. StartSessionRecord
 * adds a row keyed by SessionStart and caches it. UpdateCurrentSession computes hours and
 * megabytes for the segment, adds the carried usage, and passes them to UpdateSessionRecord, which
 * rewrites the row, updates the mirror and warns of session limits. SplitSession closes one
 * segment and opens the next with the session figures carried over. ResetSessionDisplay
 * invalidates SessionStart, which makes every later update and key lookup a no-op until a new
 * start is set.
 */
#include "monitor/SessionRecorder.h"

#include "accounts/AccountSettings.h"
#include "accounts/UsageFigures.h"
#include "accounts/UsageTotals.h"
#include "monitor/Clock.h"
#include "monitor/MonitorHooks.h"
#include "monitor/MonitorState.h"
#include "monitor/SessionMirror.h"
#include "monitor/WholeSecond.h"
#include "net/ConnectionLayer.h"
#include "storage/DatabaseBackup.h"
#include "storage/UsageLog.h"

#include <algorithm>

namespace taviro {

namespace {

constexpr double BytesPerMegabyte = 1048576.0;

quint64 bytesSince(quint64 counter, quint64 atStart)
{
    // A counter below its starting value yields zero rather than wrapping: a counter of 100
    // against a start of 500 gives 0.
    return counter >= atStart ? counter - atStart : 0;
}

} // namespace

SessionRecorder::SessionRecorder(MonitorState& state, const Clock& clock, ConnectionLayer& connection,
                                 UsageLog& log, const SettingsStore& settings, SessionMirror& mirror,
                                 UsageFigures& figures, UsageTotals& totals, MonitorHooks& hooks,
                                 QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_clock(clock)
    , m_connection(connection)
    , m_log(log)
    , m_settings(settings)
    , m_mirror(mirror)
    , m_figures(figures)
    , m_totals(totals)
    , m_hooks(hooks)
{}

std::optional<SessionKey> SessionRecorder::currentSegmentKey() const
{
    if (!m_state.SessionStart.isValid()) {
        return std::nullopt;
    }
    // Keys use whole seconds, so a start with milliseconds still finds the row added for it.
    const QDateTime start = toWholeSecond(m_state.SessionStart);
    return SessionKey{start.date(), start.time()};
}

void SessionRecorder::StartSessionRecord()
{
    const std::optional<SessionKey> key = currentSegmentKey();
    if (!key) {
        return;
    }
    SessionRow row;
    row.Date = key->Date;
    row.TimeLogOn = key->TimeLogOn;
    row.ISPName = m_state.CurrentAccount;
    row.User = m_state.CurrentUser;
    m_log.addRow(row);
    // The cached copy lets each update skip reading the row back from the log.
    m_runningRow = row;
    m_runningRowUser = row.User;
    emit runningRowChanged(row);

    // Totals, limits and the mirror must see the new row, so these run only after it is added.
    m_totals.RefreshTotals(true);
    m_hooks.limits().CheckTimeLimits();
    m_hooks.limits().CheckDataLimits();
    MirrorSession(MirrorMode::SessionStart);
    emit historyChanged();
}

void SessionRecorder::UpdateCurrentSession(const std::optional<QTime>& logOff)
{
    if (!m_state.SessionStart.isValid()) {
        return;
    }
    const auto& carried = m_state.CarriedUsage;
    // A clock set back makes the span negative; the segment then counts no time rather than less.
    const qint64 seconds =
        std::max<qint64>(0, toWholeSecond(m_state.SessionStart).secsTo(toWholeSecond(m_clock.now())));
    // Example: a start of 10:00:00 and a time of 10:30:00 give 1800 s, which is 0.5 hours.
    const double hours = seconds / 3600.0;
    m_figures.setNumber(UsagePeriod::Session, UsageKind::Time, hours + carried[0]);
    // Example: with carried usage {1.0, 20, 0.5, 5} and 0.5 new hours, the session shows 1.5 hours
    // and the user 1.0.
    m_figures.setUserNumber(UsageKind::Time, hours + carried[0] - carried[2]);

    // The account's settings decide which directions count, so data may cover received bytes only,
    // sent bytes only, both or neither.
    const CountedData counted = AccountSettings(m_settings, m_state.CurrentAccount).logData();
    quint64 bytes = 0;
    if (counted.received) {
        bytes += bytesSince(m_connection.GetBytesTransferred(true), m_state.BytesAtStart[0]);
    }
    if (counted.sent) {
        bytes += bytesSince(m_connection.GetBytesTransferred(false), m_state.BytesAtStart[1]);
    }
    // Example: 5242880 bytes divided by 1048576 is 5.0 megabytes.
    const double megabytes = bytes / BytesPerMegabyte;
    m_figures.setNumber(UsagePeriod::Session, UsageKind::Data, megabytes + carried[1]);
    m_figures.setUserNumber(UsageKind::Data, megabytes + carried[1] - carried[3]);

    UpdateSessionRecord(hours, logOff, megabytes);
}

void SessionRecorder::completeSegmentNow()
{
    UpdateCurrentSession(toWholeSecond(m_clock.now()).time());
}

void SessionRecorder::UpdateSessionRecord(double hours, const std::optional<QTime>& logOff, double megabytes)
{
    if (const std::optional<SessionKey> key = currentSegmentKey()) {
        std::optional<SessionRow> row;
        // The cached row is used only when it belongs to this segment; otherwise the row is read
        // from the log, and nothing is written if it is absent.
        if (m_runningRow.key() == *key) {
            row = m_runningRow;
        } else {
            row = m_log.row(*key);
        }
        if (row) {
            row->TotalSessionTime = hours;
            if (logOff) {
                row->TimeLogOff = *logOff;
            }
            // Only the marked running row gets the recorder's user, so a login can charge the
            // whole session to the new user.
            if (m_state.RunningRow == key) {
                row->User = m_runningRowUser;
            }
            row->TotalSessionData = megabytes;
            // The cache and the signal follow only a stored write, so they never show a row the
            // log lacks.
            if (m_log.updateRow(*key, *row)) {
                m_runningRow = *row;
                emit runningRowChanged(*row);
            }
        }
    }
    // The mirror and the limit warnings run even when no row was found or written.
    MirrorSession(MirrorMode::Update, hours, megabytes);
    // The session's limits count the whole session, the segments before a midnight split too.
    m_hooks.limits().WarnOfLimit(true, UsagePeriod::Session,
                                 m_figures.number(UsagePeriod::Session, UsageKind::Time), 0);
    m_hooks.limits().WarnOfLimit(false, UsagePeriod::Session, 0,
                                 m_figures.number(UsagePeriod::Session, UsageKind::Data));
}

void SessionRecorder::SplitSession(bool keepUserOffsets)
{
    const QDateTime now = toWholeSecond(m_clock.now());
    // The closing segment's final update, stamped with the split time.
    UpdateCurrentSession(now.time());
    auto& carried = m_state.CarriedUsage;
    // The carried figures take the session totals, earlier carries included. Without kept user
    // offsets they equal them, so the user figures restart at zero.
    carried[0] = m_figures.number(UsagePeriod::Session, UsageKind::Time);
    carried[1] = m_figures.number(UsagePeriod::Session, UsageKind::Data);
    if (!keepUserOffsets) {
        carried[2] = carried[0];
        carried[3] = carried[1];
    }
    // This must come before the counters and start are set again, because it zeroes BytesAtStart
    // and invalidates SessionStart.
    ResetSessionDisplay();
    MirrorSession(MirrorMode::SessionClosed);
    m_state.BytesAtStart = {m_connection.GetBytesTransferred(true), m_connection.GetBytesTransferred(false)};
    m_state.SessionStart = now;
    // The new segment's row is keyed by the split time, one second boundary after the closed row's
    // log-off time.
    StartSessionRecord();
    MarkCurrentSessionRow();
    DatabaseBackup::BackupDatabase(m_log);
}

void SessionRecorder::ResetSessionDisplay()
{
    // An invalid start makes later updates and key lookups do nothing.
    m_state.SessionStart = QDateTime();
    m_figures.setNumber(UsagePeriod::Session, UsageKind::Time, 0);
    m_figures.setNumber(UsagePeriod::Session, UsageKind::Data, 0);
    m_hooks.limits().clearSessionRemaining();
    m_hooks.cost().clearCosts();
    m_state.BytesAtStart = {0, 0};
    m_hooks.limits().CheckTimeLimits();
    m_hooks.limits().CheckDataLimits();
}

void SessionRecorder::MirrorSession(MirrorMode mode, double hours, double megabytes)
{
    switch (mode) {
    case MirrorMode::SessionStart:
        if (m_state.SessionStart.isValid()) {
            m_mirror.markStarted(toWholeSecond(m_state.SessionStart), m_state.CurrentAccount,
                                 m_state.CurrentUser);
        }
        break;
    case MirrorMode::Update: {
        // The moment the figures were taken, which the next second's clock may already have passed.
        const QDateTime taken = m_state.SessionStart.isValid()
                                    ? toWholeSecond(m_state.SessionStart).addSecs(qRound64(hours * 3600))
                                    : toWholeSecond(m_clock.now());
        m_mirror.update(hours, megabytes, taken.time(), m_state.CurrentUser);
        break;
    }
    case MirrorMode::SessionClosed:
        m_mirror.clear();
        break;
    }
}

void SessionRecorder::MarkCurrentSessionRow()
{
    if (const std::optional<SessionKey> key = currentSegmentKey()) {
        // Left unchanged when no segment runs, so an earlier mark stays until clearRunningRow.
        m_state.RunningRow = key;
        emit runningRowMarked();
    }
}

void SessionRecorder::clearRunningRow()
{
    m_state.RunningRow.reset();
    emit runningRowMarked();
}

} // namespace taviro
