#include "session/SessionMirror.h"

#include "storage/settings/MirrorSettings.h"

#include <stdexcept>

namespace taviro {

SessionMirror::SessionMirror(SettingsStore& settings)
    : m_settings(settings)
{}

void SessionMirror::markStarted(const QDateTime& sessionStart, const QString& account, const QString& user)
{
    // The figures and the log-off time first, so that the marker never points at a previous
    // session's values.
    m_settings.setHours(0);
    m_settings.setMegabytes(0);
    m_settings.setTimeLogOff(sessionStart.time());
    m_settings.setTimeLogOn(sessionStart.time());
    m_settings.setAccount(account);
    m_settings.setUser(user);
    m_settings.setDate(sessionStart.date());
}

void SessionMirror::update(double hours, double megabytes, const QTime& now, const QString& user)
{
    m_settings.setHours(hours);
    m_settings.setTimeLogOff(now);
    m_settings.setMegabytes(megabytes);
    m_settings.setUser(user);
}

void SessionMirror::clear()
{
    m_settings.clearDate();
}

bool SessionMirror::isMarked() const
{
    return m_settings.isMarked();
}

std::optional<SessionRow> SessionMirror::interruptedSession() const
{
    if (!m_settings.isMarked()) {
        return std::nullopt;
    }
    const std::optional<QDate> date = m_settings.date();
    const std::optional<QTime> logOn = m_settings.timeLogOn();
    if (!date || !logOn) {
        throw std::runtime_error("the interrupted session's start cannot be read");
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

} // namespace taviro
