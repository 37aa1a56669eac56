#include "session/SessionMirror.h"

#include "base/Formats.h"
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

void SessionMirror::markStarted(const QDateTime& sessionStart, const QString& account, const QString& user)
{
    // The figures and the log-off time first, so that the marker never points at a previous
    // session's values.
    m_settings.writeSetting(Options, Hours, QStringLiteral("0"));
    m_settings.writeSetting(Options, Megabytes, QStringLiteral("0"));
    m_settings.writeSetting(Options, TimeLogOff, longTimeText(sessionStart.time()));
    m_settings.writeSetting(Options, TimeLogOn, longTimeText(sessionStart.time()));
    m_settings.writeSetting(Options, ISPName, account);
    m_settings.writeSetting(Options, User, user);
    m_settings.writeSetting(Options, Date, shortDateText(sessionStart.date()));
}

void SessionMirror::update(double hours, double megabytes, const QTime& now, const QString& user)
{
    m_settings.writeSetting(Options, Hours, numberText(hours));
    m_settings.writeSetting(Options, TimeLogOff, longTimeText(now));
    m_settings.writeSetting(Options, Megabytes, numberText(megabytes));
    m_settings.writeSetting(Options, User, user);
}

void SessionMirror::clear()
{
    m_settings.writeSetting(Options, Date, QString());
}

bool SessionMirror::isMarked() const
{
    return !m_settings.readSetting(Options, Date, QString()).isEmpty();
}

std::optional<SessionRow> SessionMirror::interruptedSession() const
{
    const QString dateText = m_settings.readSetting(Options, Date, QString());
    if (dateText.isEmpty()) {
        return std::nullopt;
    }
    const std::optional<QDate> date = parseDateText(dateText);
    const std::optional<QTime> logOn = parseTimeText(m_settings.readSetting(Options, TimeLogOn));
    if (!date || !logOn) {
        throw std::runtime_error("the interrupted session's start cannot be read");
    }
    SessionRow row;
    row.Date = *date;
    row.TimeLogOn = *logOn;
    row.TotalSessionTime = leadingNumber(m_settings.readSetting(Options, Hours));
    row.TotalSessionData = leadingNumber(m_settings.readSetting(Options, Megabytes));
    row.TimeLogOff = parseTimeText(m_settings.readSetting(Options, TimeLogOff));
    row.ISPName = m_settings.readSetting(Options, ISPName);
    row.User = m_settings.readSetting(Options, User);
    return row;
}

} // namespace taviro
