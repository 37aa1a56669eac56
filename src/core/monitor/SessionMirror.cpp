/*
 * Keeps a copy of the running segment under the Backup* keys of the Options settings section, so
 * that a session cut short can be rebuilt as a log row. BackupDate serves as the marker: a
 * non-empty value means a session is mirrored there. markStarted fills every key, update rewrites
 * only the changing figures, clear empties only the date, and interruptedSession reads all of it
 * back.
 */
#include "monitor/SessionMirror.h"

#include "accounts/Formats.h"
#include "storage/SettingsStore.h"

#include <stdexcept>

namespace taviro {

namespace {

const QString Options = QStringLiteral("Options");
const QString Date = QStringLiteral("BackupDate");
const QString TimeLogOn = QStringLiteral("BackupTimeLogOn");
const QString Hours = QStringLiteral("BackupTotalSessionTime");
const QString Megabytes = QStringLiteral("BackupTotalSessionData");
const QString TimeLogOff = QStringLiteral("BackupTimeLogOff");
const QString ISPName = QStringLiteral("BackupISPName");
const QString User = QStringLiteral("BackupUser");

} // namespace

SessionMirror::SessionMirror(SettingsStore& settings)
    : m_settings(settings)
{}

// The date, which is the marker, is written last, so an interrupted markStarted never leaves a
// marker over stale figures.
void SessionMirror::markStarted(const QDateTime& sessionStart, const QString& account, const QString& user)
{
    // The figures and the log-off time first, so that the marker never points at a previous
    // session's values.
    m_settings.WriteSetting(Options, Hours, QStringLiteral("0"));
    m_settings.WriteSetting(Options, Megabytes, QStringLiteral("0"));
    // The log-off time first equals the log-on time, so a session recovered before its first
    // update spans zero time.
    m_settings.WriteSetting(Options, TimeLogOff, LongTimeText(sessionStart.time()));
    m_settings.WriteSetting(Options, TimeLogOn, LongTimeText(sessionStart.time()));
    m_settings.WriteSetting(Options, ISPName, account);
    m_settings.WriteSetting(Options, User, user);
    m_settings.WriteSetting(Options, Date, ShortDateText(sessionStart.date()));
}

void SessionMirror::update(double hours, double megabytes, const QTime& now, const QString& user)
{
    // The date, account and log-on time are left as markStarted wrote them.
    m_settings.WriteSetting(Options, Hours, NumberText(hours));
    m_settings.WriteSetting(Options, TimeLogOff, LongTimeText(now));
    m_settings.WriteSetting(Options, Megabytes, NumberText(megabytes));
    m_settings.WriteSetting(Options, User, user);
}

void SessionMirror::clear()
{
    // The other keys keep their values, but isMarked and interruptedSession ignore them once the
    // date is empty.
    m_settings.WriteSetting(Options, Date, QString());
}

bool SessionMirror::isMarked() const
{
    return !m_settings.ReadSetting(Options, Date, QString()).isEmpty();
}

std::optional<SessionRow> SessionMirror::interruptedSession() const
{
    const QString dateText = m_settings.ReadSetting(Options, Date, QString());
    if (dateText.isEmpty()) {
        return std::nullopt;
    }
    // An unreadable date or log-on time throws, since without them there is no row key. The
    // figures fall back through LeadingNumber, and the log-off time may stay empty.
    const std::optional<QDate> date = ParseDateText(dateText);
    const std::optional<QTime> logOn = ParseTimeText(m_settings.ReadSetting(Options, TimeLogOn));
    if (!date || !logOn) {
        throw std::runtime_error("the interrupted session's start cannot be read");
    }
    SessionRow row;
    row.Date = *date;
    row.TimeLogOn = *logOn;
    row.TotalSessionTime = LeadingNumber(m_settings.ReadSetting(Options, Hours));
    row.TotalSessionData = LeadingNumber(m_settings.ReadSetting(Options, Megabytes));
    row.TimeLogOff = ParseTimeText(m_settings.ReadSetting(Options, TimeLogOff));
    row.ISPName = m_settings.ReadSetting(Options, ISPName);
    row.User = m_settings.ReadSetting(Options, User);
    return row;
}

} // namespace taviro
