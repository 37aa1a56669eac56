#include "session/SessionMirror.h"

#include "storage/settings/MirrorSettings.h"

#include <QFile>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace taviro {

SessionMirror::SessionMirror(SettingsStore& settings)
    : m_settings(settings)
{}

void SessionMirror::markStarted(const QDateTime& sessionStart, const QString& account, const QString& user,
                                const ResumableSegment& origin)
{
    // The figures and the log-off time first, so that the marker never points at a previous
    // session's values.
    m_settings.setEntryName(origin.entryName);
    m_settings.setBytesAtStart(origin.bytesAtStart);
    m_settings.setCounters(origin.bytesAtStart);
    m_settings.setStartMonotonicMs(origin.startMonotonicMs);
    m_settings.setBootId(currentBootId());
    m_settings.setLinkInstance(origin.linkInstance);
    m_settings.setHours(0);
    m_settings.setMegabytes(0);
    m_settings.setTimeLogOff(sessionStart.time());
    m_settings.setTimeLogOn(sessionStart.time());
    m_settings.setAccount(account);
    m_settings.setUser(user);
    // The record of an earlier segment that started in the same second is put back to nothing
    // before the marker names that second again.
    // It also names the segment as running, so that a restart and the command line know it even
    // where the settings refused what came before (a full disk).
    m_settings.setFigures(figuresOf(sessionStart.date(), sessionStart.time(), 0, 0, sessionStart.time(),
                                    account, user, origin.bytesAtStart));
    m_settings.setDate(sessionStart.date());
    m_date = sessionStart.date();
    m_timeLogOn = sessionStart.time();
    m_account = account;
    m_user = user;
}

MirrorRecord::Figures SessionMirror::figuresOf(const QDate& date, const QTime& timeLogOn, double hours,
                                               double megabytes, const QTime& timeLogOff,
                                               const QString& account, const QString& user,
                                               const std::array<quint64, 2>& counters)
{
    MirrorRecord::Figures figures;
    figures.date = date;
    figures.timeLogOn = timeLogOn;
    figures.hours = hours;
    figures.megabytes = megabytes;
    figures.timeLogOff = timeLogOff;
    figures.counters = counters;
    figures.marker = MirrorRecord::Marker::Running;
    figures.account = account;
    figures.user = user;
    return figures;
}

bool SessionMirror::prepare()
{
    return m_settings.prepareRecord();
}

void SessionMirror::rename(const QString& entryName, const QString& account)
{
    m_settings.setEntryName(entryName);
    m_settings.setAccount(account);
    m_account = account;
}

void SessionMirror::update(double hours, double megabytes, const QTime& now, const QString& user,
                           const std::array<quint64, 2>& counters)
{
    if (!m_date.isValid()) {
        // Marked by an earlier instance (or another program): its start is in the settings.
        m_date = m_settings.date().value_or(QDate());
        m_timeLogOn = m_settings.timeLogOn().value_or(QTime());
        m_account = m_settings.account();
        m_user = m_settings.user();
    }
    if (user != m_user) {
        m_settings.setUser(user);
        m_user = user;
    }
    if (!m_date.isValid() || !m_timeLogOn.isValid() ||
        !m_settings.setFigures(
            figuresOf(m_date, m_timeLogOn, hours, megabytes, now, m_account, user, counters))) {
        // Without a record the settings keep the figures, as slowly as ever.
        m_settings.setCounters(counters);
        m_settings.setHours(hours);
        m_settings.setTimeLogOff(now);
        m_settings.setMegabytes(megabytes);
    }
}

void SessionMirror::sync()
{
    m_settings.syncFigures();
}

void SessionMirror::clear()
{
    m_settings.clearDate();
    m_date = QDate();
    m_timeLogOn = QTime();
    m_account.clear();
}

bool SessionMirror::isMarked() const
{
    return m_settings.isMarked();
}

std::optional<SessionRow> SessionMirror::interruptedSession() const
{
    // The recording program may end the segment and start the next one while this reads: the
    // start counts when the marker reads the same before and after it. Between attempts the
    // writer gets a moment to finish what it was doing.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (attempt > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(attempt));
        }
        const std::optional<QDate> date = m_settings.date();
        if (!date) {
            if (!m_settings.isMarked()) {
                return std::nullopt;
            }
            continue;
        }
        const std::optional<QTime> logOn = m_settings.timeLogOn();
        if (!logOn || m_settings.date() != date) {
            continue;
        }
        SessionRow row;
        row.Date = *date;
        row.TimeLogOn = *logOn;
        row.TotalSessionTime = m_settings.hours();
        row.TotalSessionData = m_settings.megabytes();
        row.TimeLogOff = m_settings.timeLogOff();
        row.ISPName = m_settings.account();
        row.User = m_settings.user();
        return row;
    }
    throw std::runtime_error("the interrupted session's start cannot be read");
}

std::optional<SessionRow> SessionMirror::recordedSession() const
{
    const std::optional<MirrorRecord::Figures> figures = m_settings.lastFigures();
    if (!figures) {
        return std::nullopt;
    }
    SessionRow row;
    row.Date = figures->date;
    row.TimeLogOn = figures->timeLogOn;
    row.TotalSessionTime = figures->hours;
    row.TotalSessionData = figures->megabytes;
    return row;
}

std::optional<ResumableSegment> SessionMirror::resumableSegment() const
{
    const std::optional<SessionRow> row = interruptedSession();
    if (!row) {
        return std::nullopt;
    }
    const std::optional<std::array<quint64, 2>> atStart = m_settings.bytesAtStart();
    const std::optional<std::array<quint64, 2>> last = m_settings.counters();
    const std::optional<qint64> startMonotonicMs = m_settings.startMonotonicMs();
    ResumableSegment segment;
    segment.key = row->key();
    segment.entryName = m_settings.entryName();
    segment.bootId = m_settings.bootId();
    segment.linkInstance = m_settings.linkInstance();
    if (segment.entryName.isEmpty() || !atStart || !last || !startMonotonicMs || segment.bootId.isEmpty() ||
        segment.linkInstance.isEmpty()) {
        return std::nullopt;
    }
    segment.bytesAtStart = *atStart;
    segment.lastCounters = *last;
    segment.startMonotonicMs = *startMonotonicMs;
    return segment;
}

QString SessionMirror::currentBootId()
{
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromLatin1(file.readAll()).trimmed();
}

} // namespace taviro
