#include "session/SessionRecorder.h"

#include "accounts/UsageFigures.h"
#include "accounts/UsageTotals.h"
#include "base/Clock.h"
#include "base/WholeSecond.h"
#include "net/ConnectionLayer.h"
#include "session/MonitorHooks.h"
#include "session/SessionMirror.h"
#include "session/TotalsRefresh.h"
#include "storage/settings/AccountSettings.h"
#include "storage/usagelog/DatabaseBackup.h"
#include "storage/usagelog/UsageLog.h"
#include "storage/usagelog/UsageLogError.h"
#include "users/Supervision.h"

#include <algorithm>
#include <utility>

namespace taviro {

namespace {

constexpr double BytesPerMegabyte = 1048576.0;
// How many seconds on a new segment may move to find a key no row has (a repeated hour holds at
// most this many).
constexpr int FreeKeySearchSeconds = 3600;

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

void SessionRecorder::beginSegment(const QDateTime& start, const QString& entryName, const QString& account,
                                   const std::array<quint64, 2>& bytesAtStart)
{
    m_session.start = start;
    m_session.startMonotonicMs = m_clock.monotonicMs();
    m_session.entryName = entryName;
    m_session.account = account;
    m_session.bytesAtStart = bytesAtStart;
    m_lastCounters = bytesAtStart;
    m_mirrorSynced = false;
}

qint64 SessionRecorder::segmentSeconds() const
{
    if (!m_session.start.isValid()) {
        return 0;
    }
    // Ticks land a little after each second; rounding keeps their jitter out of the count.
    return std::max<qint64>(0, qRound64((m_clock.monotonicMs() - m_session.startMonotonicMs) / 1000.0));
}

QTime SessionRecorder::segmentEnd() const
{
    return toWholeSecond(m_session.start).addSecs(segmentSeconds()).time();
}

void SessionRecorder::setResumable(const std::optional<ResumableSegment>& segment)
{
    m_resumable = segment;
}

void SessionRecorder::dropResumable()
{
    // Its row was entered at start-up; the mirror kept it only for this decision.
    if (std::exchange(m_resumable, std::nullopt)) {
        m_mirror.clear();
    }
}

bool SessionRecorder::goesOn(const ResumableSegment& segment, const QString& entryName,
                             const std::array<quint64, 2>& counters)
{
    // The same connection, never dropped since: the same incarnation of its link (which a connection
    // that went down and came back is not), on the same run of the computer, with counters that only grew.
    return segment.entryName == entryName && !segment.linkInstance.isEmpty() &&
           segment.linkInstance == m_connection.linkInstance() &&
           segment.bootId == SessionMirror::currentBootId() && counters[0] >= segment.lastCounters[0] &&
           counters[1] >= segment.lastCounters[1] && m_clock.monotonicMs() >= segment.startMonotonicMs;
}

bool SessionRecorder::resumeInterrupted(const QString& entryName, const std::array<quint64, 2>& counters)
{
    const std::optional<ResumableSegment> segment = m_resumable;
    if (!segment) {
        return false;
    }
    std::optional<SessionRow> row =
        goesOn(*segment, entryName, counters) ? m_log.row(segment->key) : std::nullopt;
    if (row) {
        // The segment runs again: its row has no log-off time until it ends.
        row->TimeLogOff.reset();
    }
    if (!row || !m_log.updateRow(segment->key, *row)) {
        dropResumable();
        return false;
    }
    m_resumable.reset();
    m_session.start = QDateTime(segment->key.Date, segment->key.TimeLogOn);
    m_session.startMonotonicMs = segment->startMonotonicMs;
    m_session.entryName = entryName;
    m_session.account = row->ISPName;
    m_session.bytesAtStart = segment->bytesAtStart;
    m_lastCounters = counters;
    m_mirrorSynced = true;
    m_runningRow = *row;
    m_storedRunningRow = *row;
    m_runningRowWrittenMs = m_clock.monotonicMs();
    m_runningRowUser = row->User;
    emit runningRowChanged(*row);
    m_totals.totals().setRunningSegment(*row);
    m_totals.refreshTotals(true);
    mirrorSession(MirrorMode::SessionStart);
    updateCurrentSession();
    emit historyChanged();
    return true;
}

void SessionRecorder::renameSession(const QString& entryName, const QString& account)
{
    m_session.entryName = entryName;
    m_session.account = account;
    m_runningRow.ISPName = account;
    m_mirror.rename(entryName, account);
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
    // Until its row is in, this segment writes no row.
    m_runningRow = SessionRow();
    SessionRow row;
    row.ISPName = m_session.account;
    row.User = m_supervision.currentUser();
    const bool written = addRowAtAFreeKey(row);
    m_runningRow = row;
    m_runningRowUser = row.User;
    if (written) {
        emit runningRowChanged(row);
    }
    m_totals.totals().setRunningSegment(row);

    m_totals.refreshTotals(true);
    m_hooks.limits().checkTimeLimits();
    m_hooks.limits().checkDataLimits();
    mirrorSession(MirrorMode::SessionStart);
    emit historyChanged();
}

bool SessionRecorder::addRowAtAFreeKey(SessionRow& row)
{
    // A second that already has a row (the hour repeated when summer time ends, a clock set back,
    // another program writing the same log) is never taken over: the segment moves to the next
    // free second.
    for (int shift = 0;; ++shift) {
        const SessionKey key = *currentSegmentKey();
        row.Date = key.Date;
        row.TimeLogOn = key.TimeLogOn;
        bool taken = false;
        try {
            taken = m_log.row(key).has_value();
        } catch (const UsageLogError&) {
            // A log that cannot be read now cannot be written either: the row is kept for later.
        }
        if (!taken) {
            try {
                return writeRow(row, true);
            } catch (const UsageLogError& error) {
                if (error.kind() != UsageLogError::Kind::DuplicateKey || shift >= FreeKeySearchSeconds) {
                    throw;
                }
            }
        } else if (shift >= FreeKeySearchSeconds) {
            throw UsageLogError(UsageLogError::Kind::DuplicateKey,
                                QStringLiteral("No free second for a new session row near ") +
                                    m_session.start.toString(Qt::ISODate));
        }
        m_session.start = m_session.start.addSecs(1);
    }
}

void SessionRecorder::updateCurrentSession(const std::optional<QTime>& logOff)
{
    if (!m_session.start.isValid()) {
        return;
    }
    const CarriedUsage& carried = m_session.carried;
    const double hours = segmentSeconds() / 3600.0;
    m_figures.setNumber(UsagePeriod::Session, UsageKind::Time, hours + carried.hours);
    m_figures.setUserNumber(UsageKind::Time, hours + carried.hours - carried.userHours);

    const CountedData counted = AccountSettings(m_settings, m_session.account).logData();
    // Once the connection has moved to another entry, its counters are that entry's.
    if (m_connection.active().entryName == m_session.entryName) {
        m_lastCounters = {m_connection.getBytesTransferred(true), m_connection.getBytesTransferred(false)};
    }
    quint64 bytes = 0;
    if (counted.received) {
        bytes += bytesSince(m_lastCounters[0], m_session.bytesAtStart[0]);
    }
    if (counted.sent) {
        bytes += bytesSince(m_lastCounters[1], m_session.bytesAtStart[1]);
    }
    const double megabytes = bytes / BytesPerMegabyte;
    m_figures.setSessionDataKnown(m_connection.active().countersKnown);
    m_figures.setNumber(UsagePeriod::Session, UsageKind::Data, megabytes + carried.megabytes);
    m_figures.setUserNumber(UsageKind::Data, megabytes + carried.megabytes - carried.userMegabytes);

    updateSessionRecord(hours, logOff, megabytes);
}

void SessionRecorder::completeSegmentNow()
{
    updateCurrentSession(segmentEnd());
}

void SessionRecorder::updateSessionRecord(double hours, const std::optional<QTime>& logOff, double megabytes)
{
    // The mirror comes first and whatever happens to the log: it is what a crash leaves.
    mirrorSession(MirrorMode::Update, hours, megabytes);
    // Until its first minute's write the row holds no figures on the disk, and the mirror is all a
    // power cut would leave of a short session: it goes to the disk once, half-way through.
    if (!m_mirrorSynced && m_clock.monotonicMs() - m_session.startMonotonicMs >= MirrorSyncAfterMs) {
        m_mirrorSynced = true;
        m_mirror.sync();
    }
    // Only the row this segment added is ever rewritten.
    const std::optional<SessionKey> key = currentSegmentKey();
    if (key && m_runningRow.key() == *key) {
        SessionRow row = m_runningRow;
        row.TotalSessionTime = hours;
        if (logOff) {
            row.TimeLogOff = *logOff;
        }
        if (m_session.row == key) {
            row.User = m_runningRowUser;
        }
        row.TotalSessionData = megabytes;
        m_runningRow = row;
        // Only the figures change from one second to the next: they wait in memory (and in the
        // mirror) for the minute's write, which keeps the disk quiet; the end of the segment, a
        // new user or rows the log still owes are written at once.
        const bool due = logOff || !m_unwritten.isEmpty() || !m_log.isOpen() ||
                         row.key() != m_storedRunningRow.key() || row.User != m_storedRunningRow.User ||
                         row.ISPName != m_storedRunningRow.ISPName ||
                         m_clock.monotonicMs() - m_runningRowWrittenMs >= RunningRowWriteIntervalMs;
        if (due ? writeRow(row, false) : !m_writeFailing) {
            emit runningRowChanged(row);
        }
        m_totals.totals().setRunningSegment(row);
    }
    m_hooks.limits().followFigures();
    // The session's limits count the whole session, the segments before a midnight split too.
    m_hooks.limits().warnOfLimit(true, UsagePeriod::Session,
                                 m_figures.number(UsagePeriod::Session, UsageKind::Time), 0);
    m_hooks.limits().warnOfLimit(false, UsagePeriod::Session, 0,
                                 m_figures.number(UsagePeriod::Session, UsageKind::Data));
}

bool SessionRecorder::writeRow(const SessionRow& row, bool isNew)
{
    const auto kept = std::find_if(m_unwritten.begin(), m_unwritten.end(),
                                   [&row](const SessionRow& other) { return other.key() == row.key(); });
    if (kept != m_unwritten.end()) {
        *kept = row;
        return writeUnwrittenRows();
    }
    if (!writeUnwrittenRows()) {
        m_unwritten.append(row);
        return false;
    }
    try {
        const bool written = isNew ? (m_log.addRow(row), true) : m_log.updateRow(row.key(), row);
        // A new row is always the starting segment's.
        if (written && (isNew || row.key() == m_runningRow.key())) {
            m_storedRunningRow = row;
            m_runningRowWrittenMs = m_clock.monotonicMs();
        }
        return written;
    } catch (const UsageLogError& error) {
        if (error.kind() == UsageLogError::Kind::DuplicateKey) {
            throw;
        }
        keepUnwritten(row, error.message());
        return false;
    }
}

bool SessionRecorder::writeUnwrittenRows()
{
    while (!m_unwritten.isEmpty()) {
        const SessionRow& row = m_unwritten.constFirst();
        try {
            if (!m_log.updateRow(row.key(), row)) {
                m_log.addRow(row);
            }
            if (row.key() == m_runningRow.key()) {
                m_storedRunningRow = row;
                m_runningRowWrittenMs = m_clock.monotonicMs();
            }
        } catch (const UsageLogError& error) {
            keepUnwritten(row, error.message());
            return false;
        }
        m_unwritten.removeFirst();
    }
    if (m_writeFailing) {
        m_writeFailing = false;
        emit logWriteRecovered();
        emit historyChanged();
    }
    return true;
}

void SessionRecorder::writeRunningRow()
{
    const std::optional<SessionKey> key = currentSegmentKey();
    if (key && m_runningRow.key() == *key && m_runningRow != m_storedRunningRow) {
        writeRow(m_runningRow, false);
    }
}

void SessionRecorder::keepUnwritten(const SessionRow& row, const QString& reason)
{
    const auto kept = std::find_if(m_unwritten.begin(), m_unwritten.end(),
                                   [&row](const SessionRow& other) { return other.key() == row.key(); });
    if (kept == m_unwritten.end()) {
        m_unwritten.append(row);
    }
    if (!m_writeFailing) {
        m_writeFailing = true;
        emit logWriteFailed(reason);
    }
}

void SessionRecorder::splitSession(bool keepUserOffsets)
{
    // The segment that ends and the one that begins meet at the clock's whole second. The elapsed
    // time is rounded and the clock's second cut off, so the ending one may reach a second past
    // it: that second is left to the segment that begins there, never counted in both.
    const QDateTime boundary = toWholeSecond(m_clock.now());
    const qint64 startedAtMs = m_session.startMonotonicMs;
    if (segmentSeconds() - toWholeSecond(m_session.start).secsTo(boundary) == 1) {
        m_session.startMonotonicMs += 1000;
    }
    updateCurrentSession(segmentEnd());
    const qint64 endedAtMs = startedAtMs + segmentSeconds() * 1000;
    CarriedUsage& carried = m_session.carried;
    carried.hours = m_figures.number(UsagePeriod::Session, UsageKind::Time);
    carried.megabytes = m_figures.number(UsagePeriod::Session, UsageKind::Data);
    if (!keepUserOffsets) {
        carried.userHours = carried.hours;
        carried.userMegabytes = carried.megabytes;
    }
    resetSessionDisplay();
    mirrorSession(MirrorMode::SessionClosed);
    beginSegment(boundary, m_session.entryName, m_session.account,
                 {m_connection.getBytesTransferred(true), m_connection.getBytesTransferred(false)});
    // Timed on from where the last one stopped: not a moment is lost or counted twice.
    m_session.startMonotonicMs = endedAtMs;
    startSessionRecord();
    markCurrentSessionRow();
    DatabaseBackup::startBackup(m_log);
}

void SessionRecorder::resetSessionDisplay()
{
    m_session.start = QDateTime();
    m_figures.setNumber(UsagePeriod::Session, UsageKind::Time, 0);
    m_figures.setNumber(UsagePeriod::Session, UsageKind::Data, 0);
    m_figures.setSessionDataKnown(true);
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
            ResumableSegment origin;
            origin.entryName = m_session.entryName;
            origin.bytesAtStart = m_session.bytesAtStart;
            origin.startMonotonicMs = m_session.startMonotonicMs;
            origin.linkInstance = m_connection.linkInstance();
            m_mirror.markStarted(toWholeSecond(m_session.start), m_session.account,
                                 m_supervision.currentUser(), origin);
        }
        break;
    case MirrorMode::Update: {
        // The moment the figures were taken, which the next second's clock may already have passed.
        const QDateTime taken = m_session.start.isValid()
                                    ? toWholeSecond(m_session.start).addSecs(qRound64(hours * 3600))
                                    : toWholeSecond(m_clock.now());
        m_mirror.update(hours, megabytes, taken.time(), m_supervision.currentUser(), m_lastCounters);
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
