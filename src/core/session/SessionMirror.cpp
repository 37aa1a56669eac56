#include "session/SessionMirror.h"

#include "base/Formats.h"
#include "storage/SettingsStore.h"

#include <QFile>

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
const QString EntryName = QStringLiteral("BackupEntryName");
const QString BytesAtStart = QStringLiteral("BackupBytesAtStart");
const QString Counters = QStringLiteral("BackupCounters");
const QString StartMonotonic = QStringLiteral("BackupStartMonotonic");
const QString BootId = QStringLiteral("BackupBootId");

QString countersText(const std::array<quint64, 2>& counters)
{
    return QString::number(counters[0]) + QLatin1Char(' ') + QString::number(counters[1]);
}

std::optional<std::array<quint64, 2>> parseCounters(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() != 2) {
        return std::nullopt;
    }
    bool receivedOk = false;
    bool sentOk = false;
    const std::array<quint64, 2> counters{parts[0].toULongLong(&receivedOk), parts[1].toULongLong(&sentOk)};
    if (!receivedOk || !sentOk) {
        return std::nullopt;
    }
    return counters;
}

} // namespace

SessionMirror::SessionMirror(SettingsStore& settings)
    : m_settings(settings)
{}

void SessionMirror::markStarted(const QDateTime& sessionStart, const QString& account, const QString& user,
                                const ResumableSegment& origin)
{
    // The figures and the log-off time first, so that the marker never points at a previous
    // session's values.
    m_settings.writeSetting(Options, EntryName, origin.entryName);
    m_settings.writeSetting(Options, BytesAtStart, countersText(origin.bytesAtStart));
    m_settings.writeSetting(Options, Counters, countersText(origin.bytesAtStart));
    m_settings.writeSetting(Options, StartMonotonic, QString::number(origin.startMonotonicMs));
    m_settings.writeSetting(Options, BootId, currentBootId());
    m_settings.writeSetting(Options, Hours, QStringLiteral("0"));
    m_settings.writeSetting(Options, Megabytes, QStringLiteral("0"));
    m_settings.writeSetting(Options, TimeLogOff, longTimeText(sessionStart.time()));
    m_settings.writeSetting(Options, TimeLogOn, longTimeText(sessionStart.time()));
    m_settings.writeSetting(Options, ISPName, account);
    m_settings.writeSetting(Options, User, user);
    m_settings.writeSetting(Options, Date, shortDateText(sessionStart.date()));
}

void SessionMirror::update(double hours, double megabytes, const QTime& now, const QString& user,
                           const std::array<quint64, 2>& counters)
{
    m_settings.writeSetting(Options, Counters, countersText(counters));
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

std::optional<ResumableSegment> SessionMirror::resumableSegment() const
{
    const std::optional<SessionRow> row = interruptedSession();
    if (!row) {
        return std::nullopt;
    }
    ResumableSegment segment;
    segment.key = row->key();
    segment.entryName = m_settings.readSetting(Options, EntryName);
    const std::optional<std::array<quint64, 2>> atStart =
        parseCounters(m_settings.readSetting(Options, BytesAtStart));
    const std::optional<std::array<quint64, 2>> last =
        parseCounters(m_settings.readSetting(Options, Counters));
    bool monotonicOk = false;
    segment.startMonotonicMs = m_settings.readSetting(Options, StartMonotonic).toLongLong(&monotonicOk);
    segment.bootId = m_settings.readSetting(Options, BootId);
    if (segment.entryName.isEmpty() || !atStart || !last || !monotonicOk || segment.bootId.isEmpty()) {
        return std::nullopt;
    }
    segment.bytesAtStart = *atStart;
    segment.lastCounters = *last;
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
