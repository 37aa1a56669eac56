#include "session/SessionRecorder.h"

#include "accounts/UsageFigures.h"
#include "base/Clock.h"
#include "base/WholeSecond.h"
#include "net/ConnectionLayer.h"
#include "session/MonitorHooks.h"
#include "session/SessionMirror.h"
#include "session/TotalsRefresh.h"
#include "storage/settings/AccountSettings.h"
#include "storage/usagelog/DatabaseBackup.h"
#include "storage/usagelog/UsageLog.h"
#include "users/Supervision.h"

#include <algorithm>

namespace taviro {

namespace {

constexpr double BytesPerMegabyte = 1048576.0;

quint64 bytesSince(quint64 counter, quint64 atStart)
{
    return counter >= atStart ? counter - atStart : 0;
}

} // namespace

SessionRecorder::SessionRecorder(const Clock& clock, ConnectionLayer& connection, UsageLog& log,
                                 const SettingsStore& settings, SessionMirror& mirror, UsageFigures& figures,
                                 TotalsRefresh& totals, const Supervision& supervision, MonitorHooks& hooks,
                                 QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_connection(connection)
    , m_log(log)
    , m_settings(settings)
    , m_mirror(mirror)
    , m_figures(figures)
    , m_totals(totals)
    , m_supervision(supervision)
    , m_hooks(hooks)
{}

void SessionRecorder::beginSegment(const QDateTime& start, const QString& account,
                                   const std::array<quint64, 2>& bytesAtStart)
{
    m_session.start = start;
    m_session.account = account;
    m_session.bytesAtStart = bytesAtStart;
}

std::optional<SessionKey> SessionRecorder::currentSegmentKey() const
{
    if (!m_session.start.isValid()) {
        return std::nullopt;
    }
    const QDateTime start = toWholeSecond(m_session.start);
    return SessionKey{start.date(), start.time()};
}

void SessionRecorder::startSessionRecord()
{
    const std::optional<SessionKey> key = currentSegmentKey();
    if (!key) {
        return;
    }
    SessionRow row;
    row.Date = key->Date;
    row.TimeLogOn = key->TimeLogOn;
    row.ISPName = m_session.account;
    row.User = m_supervision.currentUser();
    m_log.addRow(row);
    m_runningRow = row;
    m_runningRowUser = row.User;
    emit runningRowChanged(row);

    m_totals.refreshTotals(true);
    m_hooks.limits().checkTimeLimits();
    m_hooks.limits().checkDataLimits();
    mirrorSession(MirrorMode::SessionStart);
    emit historyChanged();
}

void SessionRecorder::updateCurrentSession(const std::optional<QTime>& logOff)
{
    if (!m_session.start.isValid()) {
        return;
    }
    const CarriedUsage& carried = m_session.carried;
    // A clock set back makes the span negative; the segment then counts no time rather than less.
    const qint64 seconds =
        std::max<qint64>(0, toWholeSecond(m_session.start).secsTo(toWholeSecond(m_clock.now())));
    const double hours = seconds / 3600.0;
    m_figures.setNumber(UsagePeriod::Session, UsageKind::Time, hours + carried.hours);
    m_figures.setUserNumber(UsageKind::Time, hours + carried.hours - carried.userHours);

    const CountedData counted = AccountSettings(m_settings, m_session.account).logData();
    quint64 bytes = 0;
    if (counted.received) {
        bytes += bytesSince(m_connection.getBytesTransferred(true), m_session.bytesAtStart[0]);
    }
    if (counted.sent) {
        bytes += bytesSince(m_connection.getBytesTransferred(false), m_session.bytesAtStart[1]);
    }
    const double megabytes = bytes / BytesPerMegabyte;
    m_figures.setNumber(UsagePeriod::Session, UsageKind::Data, megabytes + carried.megabytes);
    m_figures.setUserNumber(UsageKind::Data, megabytes + carried.megabytes - carried.userMegabytes);

    updateSessionRecord(hours, logOff, megabytes);
}

void SessionRecorder::completeSegmentNow()
{
    updateCurrentSession(toWholeSecond(m_clock.now()).time());
}

void SessionRecorder::updateSessionRecord(double hours, const std::optional<QTime>& logOff, double megabytes)
{
    if (const std::optional<SessionKey> key = currentSegmentKey()) {
        std::optional<SessionRow> row;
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
            if (m_session.row == key) {
                row->User = m_runningRowUser;
            }
            row->TotalSessionData = megabytes;
            if (m_log.updateRow(*key, *row)) {
                m_runningRow = *row;
                emit runningRowChanged(*row);
            }
        }
    }
    mirrorSession(MirrorMode::Update, hours, megabytes);
    // The session's limits count the whole session, the segments before a midnight split too.
    m_hooks.limits().warnOfLimit(true, UsagePeriod::Session,
                                 m_figures.number(UsagePeriod::Session, UsageKind::Time), 0);
    m_hooks.limits().warnOfLimit(false, UsagePeriod::Session, 0,
                                 m_figures.number(UsagePeriod::Session, UsageKind::Data));
}

void SessionRecorder::splitSession(bool keepUserOffsets)
{
    const QDateTime now = toWholeSecond(m_clock.now());
    updateCurrentSession(now.time());
    CarriedUsage& carried = m_session.carried;
    carried.hours = m_figures.number(UsagePeriod::Session, UsageKind::Time);
    carried.megabytes = m_figures.number(UsagePeriod::Session, UsageKind::Data);
    if (!keepUserOffsets) {
        carried.userHours = carried.hours;
        carried.userMegabytes = carried.megabytes;
    }
    resetSessionDisplay();
    mirrorSession(MirrorMode::SessionClosed);
    m_session.bytesAtStart = {m_connection.getBytesTransferred(true),
                              m_connection.getBytesTransferred(false)};
    m_session.start = now;
    startSessionRecord();
    markCurrentSessionRow();
    DatabaseBackup::backupDatabase(m_log);
}

void SessionRecorder::resetSessionDisplay()
{
    m_session.start = QDateTime();
    m_figures.setNumber(UsagePeriod::Session, UsageKind::Time, 0);
    m_figures.setNumber(UsagePeriod::Session, UsageKind::Data, 0);
    m_hooks.limits().clearSessionRemaining();
    m_hooks.cost().clearCosts();
    m_session.bytesAtStart = {0, 0};
    m_hooks.limits().checkTimeLimits();
    m_hooks.limits().checkDataLimits();
}

void SessionRecorder::mirrorSession(MirrorMode mode, double hours, double megabytes)
{
    switch (mode) {
    case MirrorMode::SessionStart:
        if (m_session.start.isValid()) {
            m_mirror.markStarted(toWholeSecond(m_session.start), m_session.account,
                                 m_supervision.currentUser());
        }
        break;
    case MirrorMode::Update: {
        // The moment the figures were taken, which the next second's clock may already have passed.
        const QDateTime taken = m_session.start.isValid()
                                    ? toWholeSecond(m_session.start).addSecs(qRound64(hours * 3600))
                                    : toWholeSecond(m_clock.now());
        m_mirror.update(hours, megabytes, taken.time(), m_supervision.currentUser());
        break;
    }
    case MirrorMode::SessionClosed:
        m_mirror.clear();
        break;
    }
}

void SessionRecorder::markCurrentSessionRow()
{
    if (const std::optional<SessionKey> key = currentSegmentKey()) {
        m_session.row = key;
        emit runningRowMarked();
    }
}

void SessionRecorder::clearRunningRow()
{
    m_session.row.reset();
    emit runningRowMarked();
}

} // namespace taviro
