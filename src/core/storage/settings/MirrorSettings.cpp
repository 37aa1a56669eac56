#include "storage/settings/MirrorSettings.h"

#include "base/DateTexts.h"
#include "base/NumberTexts.h"
#include "storage/SettingsCatalogue.h"
#include "storage/SettingsStore.h"

using namespace Qt::StringLiterals;

namespace taviro {

namespace {

// The mirror's dates and times are stored in ISO form, which reads back the same under any
// locale; a mirror written by an earlier version holds the locale's texts and is read once more.
QString isoTime(const QTime& time)
{
    return time.toString(u"HH:mm:ss"_s);
}

std::optional<QDate> readDate(const QString& text)
{
    const QDate iso = QDate::fromString(text, Qt::ISODate);
    return iso.isValid() ? std::optional<QDate>(iso) : parseDateText(text);
}

std::optional<QTime> readTime(const QString& text)
{
    const QTime iso = QTime::fromString(text, u"HH:mm:ss"_s);
    return iso.isValid() ? std::optional<QTime>(iso) : parseTimeText(text);
}

} // namespace

MirrorSettings::MirrorSettings(SettingsStore& store)
    : m_store(store)
{}

QString MirrorSettings::read(const QString& name) const
{
    return m_store.readSetting(SettingsCatalogue::optionsSection(), name);
}

void MirrorSettings::write(const QString& name, const QString& value)
{
    m_store.writeSetting(SettingsCatalogue::optionsSection(), name, value);
}

bool MirrorSettings::isMarked() const
{
    return !read(u"BackupDate"_s).isEmpty();
}

std::optional<QDate> MirrorSettings::date() const
{
    return readDate(read(u"BackupDate"_s));
}

void MirrorSettings::setDate(const QDate& date)
{
    write(u"BackupDate"_s, date.toString(Qt::ISODate));
}

void MirrorSettings::clearDate()
{
    write(u"BackupDate"_s, QString());
}

std::optional<QTime> MirrorSettings::timeLogOn() const
{
    return readTime(read(u"BackupTimeLogOn"_s));
}

void MirrorSettings::setTimeLogOn(const QTime& time)
{
    write(u"BackupTimeLogOn"_s, isoTime(time));
}

std::optional<QTime> MirrorSettings::timeLogOff() const
{
    return readTime(read(u"BackupTimeLogOff"_s));
}

void MirrorSettings::setTimeLogOff(const QTime& time)
{
    write(u"BackupTimeLogOff"_s, isoTime(time));
}

double MirrorSettings::hours() const
{
    return leadingNumber(read(u"BackupTotalSessionTime"_s));
}

void MirrorSettings::setHours(double hours)
{
    write(u"BackupTotalSessionTime"_s, numberText(hours));
}

double MirrorSettings::megabytes() const
{
    return leadingNumber(read(u"BackupTotalSessionData"_s));
}

void MirrorSettings::setMegabytes(double megabytes)
{
    write(u"BackupTotalSessionData"_s, numberText(megabytes));
}

QString MirrorSettings::account() const
{
    return read(u"BackupISPName"_s);
}

void MirrorSettings::setAccount(const QString& account)
{
    write(u"BackupISPName"_s, account);
}

QString MirrorSettings::user() const
{
    return read(u"BackupUser"_s);
}

void MirrorSettings::setUser(const QString& user)
{
    write(u"BackupUser"_s, user);
}

} // namespace taviro
