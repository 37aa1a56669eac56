/*
 * Keeps the running session's backup values in the options section alongside the MirrorRecord
 * file, and decides which of the two to believe. Setters write only the settings, except that
 * clearDate also marks the record ended; figures reach the record through setFigures. Getters
 * prefer a record still marked running, unless the settings name a later segment. For hours, data,
 * counters and log-off time, a record whose date and start match the marked settings also counts.
 * Otherwise the settings' text is read, in ISO form first and the locale's form after.
 */
#include "storage/settings/MirrorSettings.h"

#include "base/DateTexts.h"
#include "base/NumberTexts.h"
#include "storage/SettingsCatalogue.h"
#include "storage/SettingsStore.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace taviro {

namespace {

QString countersText(const std::array<quint64, 2>& counters)
{
    // Received comes first and sent second, separated by one space, for example 1200 340;
    // parseCounters reads it back.
    return QString::number(counters[0]) + u' ' + QString::number(counters[1]);
}

std::optional<std::array<quint64, 2>> parseCounters(const QString& text)
{
    const QStringList parts = text.split(u' ');
    bool receivedOk = false;
    bool sentOk = false;
    // Anything but exactly two space-separated parts gives nothing, and an empty text counts as
    // one part.
    if (parts.size() != 2) {
        return std::nullopt;
    }
    const std::array<quint64, 2> counters{parts[0].toULongLong(&receivedOk), parts[1].toULongLong(&sentOk)};
    // Both parts must be whole unsigned numbers, so 12 x gives nothing.
    if (!receivedOk || !sentOk) {
        return std::nullopt;
    }
    return counters;
}

// The mirror's dates and times are stored in ISO form, which reads back the same under any
// locale; a mirror written by an earlier version holds the locale's texts and is read once more.
QString isoTime(const QTime& time)
{
    return time.toString(u"HH:mm:ss"_s);
}

std::optional<QDate> readDate(const QString& text)
{
    const QDate iso = QDate::fromString(text, Qt::ISODate);
    // The locale-dependent parse is only a fallback for text that the ISO form does not read.
    return iso.isValid() ? std::optional<QDate>(iso) : parseDateText(text);
}

std::optional<QTime> readTime(const QString& text)
{
    const QTime iso = QTime::fromString(text, u"HH:mm:ss"_s);
    return iso.isValid() ? std::optional<QTime>(iso) : parseTimeText(text);
}

} // namespace

// The record file is placed in the same folder as the store's file.
MirrorSettings::MirrorSettings(SettingsStore& store)
    : m_store(store)
    , m_record(std::make_unique<MirrorRecord>(store.filePath()))
{}

MirrorSettings::~MirrorSettings() = default;

bool MirrorSettings::prepareRecord()
{
    return m_record->prepare();
}

bool MirrorSettings::setFigures(const MirrorRecord::Figures& figures)
{
    return m_record->write(figures);
}

void MirrorSettings::syncFigures()
{
    m_record->sync();
}

std::optional<MirrorRecord::Figures> MirrorSettings::lastFigures() const
{
    return m_record->read();
}

std::optional<MirrorRecord::Figures> MirrorSettings::runningRecord() const
{
    std::optional<MirrorRecord::Figures> figures = m_record->read();
    // An ended record, or one of the earlier layout whose marker is Unknown, is left to the
    // settings.
    if (!figures || figures->marker != MirrorRecord::Marker::Running) {
        return std::nullopt;
    }
    if (settingsMarked()) {
        const std::optional<QDate> date = readDate(read(u"BackupDate"_s));
        const std::optional<QTime> logOn = readTime(read(u"BackupTimeLogOn"_s));
        // The record could not be written since the settings named a later segment.
        if (date && logOn && QDateTime(*date, *logOn) > QDateTime(figures->date, figures->timeLogOn)) {
            // For example, settings naming a 10:00:00 start on the record's date, against a record
            // started at 09:00:00, mean the record is stale. Equal starts keep the record.
            return std::nullopt;
        }
    }
    return figures;
}

std::optional<MirrorRecord::Figures> MirrorSettings::recordedFigures() const
{
    if (std::optional<MirrorRecord::Figures> running = runningRecord()) {
        return running;
    }
    std::optional<MirrorRecord::Figures> figures = m_record->read();
    // A record that is not running still gives the figures of the segment the settings mark, but
    // only when its date and start match that segment exactly.
    if (!figures || !isMarked() || date() != figures->date || timeLogOn() != figures->timeLogOn) {
        return std::nullopt;
    }
    return figures;
}

QString MirrorSettings::read(const QString& name) const
{
    return m_store.readSetting(SettingsCatalogue::optionsSection(), name);
}

void MirrorSettings::write(const QString& name, const QString& value)
{
    m_store.writeSetting(SettingsCatalogue::optionsSection(), name, value);
}

bool MirrorSettings::settingsMarked() const
{
    // Any non-empty BackupDate marks a segment; clearDate ends it by writing that value empty.
    return !read(u"BackupDate"_s).isEmpty();
}

bool MirrorSettings::isMarked() const
{
    // A running record marks a segment even when the settings could not be written.
    if (runningRecord()) {
        return true;
    }
    if (!settingsMarked()) {
        return false;
    }
    // A record that ended the segment the settings still name: clearing them was refused.
    const std::optional<MirrorRecord::Figures> figures = m_record->read();
    // The settings' mark counts unless the record has ended that very segment, with the same date
    // and start. A missing record leaves the settings' mark standing.
    return !figures || figures->marker != MirrorRecord::Marker::Ended ||
           readDate(read(u"BackupDate"_s)) != figures->date ||
           readTime(read(u"BackupTimeLogOn"_s)) != figures->timeLogOn;
}

std::optional<QDate> MirrorSettings::date() const
{
    if (const auto running = runningRecord()) {
        return running->date;
    }
    // Settings that still name a segment the record has ended give no date.
    if (!isMarked()) {
        return std::nullopt;
    }
    return readDate(read(u"BackupDate"_s));
}

void MirrorSettings::setDate(const QDate& date)
{
    write(u"BackupDate"_s, date.toString(Qt::ISODate));
}

void MirrorSettings::clearDate()
{
    // On the disk with the session's end, so that a power cut does not bring an ended segment back.
    if (m_record->markEnded()) {
        m_record->sync();
    }
    // The settings are cleared even when markEnded failed. The sync runs only after markEnded
    // succeeds, which includes a record that is absent or already ended.
    write(u"BackupDate"_s, QString());
}

std::optional<QTime> MirrorSettings::timeLogOn() const
{
    if (const auto running = runningRecord()) {
        return running->timeLogOn;
    }
    // Unlike date, the start time is read from the settings even when they mark no segment.
    return readTime(read(u"BackupTimeLogOn"_s));
}

void MirrorSettings::setTimeLogOn(const QTime& time)
{
    write(u"BackupTimeLogOn"_s, isoTime(time));
}

std::optional<QTime> MirrorSettings::timeLogOff() const
{
    // An invalid recorded log-off time, as written when none was known, falls back to the
    // settings' value.
    if (const auto figures = recordedFigures(); figures && figures->timeLogOff.isValid()) {
        return figures->timeLogOff;
    }
    return readTime(read(u"BackupTimeLogOff"_s));
}

void MirrorSettings::setTimeLogOff(const QTime& time)
{
    write(u"BackupTimeLogOff"_s, isoTime(time));
}

double MirrorSettings::hours() const
{
    if (const auto figures = recordedFigures()) {
        return figures->hours;
    }
    return leadingNumber(read(u"BackupTotalSessionTime"_s));
}

void MirrorSettings::setHours(double hours)
{
    write(u"BackupTotalSessionTime"_s, numberText(hours));
}

double MirrorSettings::megabytes() const
{
    if (const auto figures = recordedFigures()) {
        return figures->megabytes;
    }
    return leadingNumber(read(u"BackupTotalSessionData"_s));
}

void MirrorSettings::setMegabytes(double megabytes)
{
    write(u"BackupTotalSessionData"_s, numberText(megabytes));
}

QString MirrorSettings::account() const
{
    // The record may lack the name (an earlier layout, a name too long to keep, or one not yet
    // written), so the settings' name is the fallback.
    if (const auto running = runningRecord(); running && running->account) {
        return *running->account;
    }
    return read(u"BackupISPName"_s);
}

void MirrorSettings::setAccount(const QString& account)
{
    write(u"BackupISPName"_s, account);
}

QString MirrorSettings::user() const
{
    if (const auto running = runningRecord(); running && running->user) {
        return *running->user;
    }
    return read(u"BackupUser"_s);
}

void MirrorSettings::setUser(const QString& user)
{
    write(u"BackupUser"_s, user);
}

QString MirrorSettings::entryName() const
{
    // This value is kept only in the settings; the record has no such field.
    return read(u"BackupEntryName"_s);
}

void MirrorSettings::setEntryName(const QString& entryName)
{
    write(u"BackupEntryName"_s, entryName);
}

std::optional<std::array<quint64, 2>> MirrorSettings::bytesAtStart() const
{
    return parseCounters(read(u"BackupBytesAtStart"_s));
}

void MirrorSettings::setBytesAtStart(const std::array<quint64, 2>& counters)
{
    write(u"BackupBytesAtStart"_s, countersText(counters));
}

std::optional<std::array<quint64, 2>> MirrorSettings::counters() const
{
    if (const auto figures = recordedFigures()) {
        return figures->counters;
    }
    return parseCounters(read(u"BackupCounters"_s));
}

void MirrorSettings::setCounters(const std::array<quint64, 2>& counters)
{
    write(u"BackupCounters"_s, countersText(counters));
}

std::optional<qint64> MirrorSettings::startMonotonicMs() const
{
    bool ok = false;
    // Any text that is not a whole number, an empty one included, gives nothing.
    const qint64 milliseconds = read(u"BackupStartMonotonic"_s).toLongLong(&ok);
    return ok ? std::optional<qint64>(milliseconds) : std::nullopt;
}

void MirrorSettings::setStartMonotonicMs(qint64 milliseconds)
{
    write(u"BackupStartMonotonic"_s, QString::number(milliseconds));
}

QString MirrorSettings::bootId() const
{
    return read(u"BackupBootId"_s);
}

void MirrorSettings::setBootId(const QString& bootId)
{
    write(u"BackupBootId"_s, bootId);
}

QString MirrorSettings::linkInstance() const
{
    return read(u"BackupLinkInstance"_s);
}

void MirrorSettings::setLinkInstance(const QString& linkInstance)
{
    write(u"BackupLinkInstance"_s, linkInstance);
}

} // namespace taviro
