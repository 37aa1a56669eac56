#include "storage/settings/MirrorSettings.h"

#include "base/DateTexts.h"
#include "base/NumberTexts.h"
#include "storage/SettingsCatalogue.h"
#include "storage/SettingsStore.h"

using namespace Qt::StringLiterals;

namespace taviro {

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
    return parseDateText(read(u"BackupDate"_s));
}

void MirrorSettings::setDate(const QDate& date)
{
    write(u"BackupDate"_s, shortDateText(date));
}

void MirrorSettings::clearDate()
{
    write(u"BackupDate"_s, QString());
}

std::optional<QTime> MirrorSettings::timeLogOn() const
{
    return parseTimeText(read(u"BackupTimeLogOn"_s));
}

void MirrorSettings::setTimeLogOn(const QTime& time)
{
    write(u"BackupTimeLogOn"_s, longTimeText(time));
}

std::optional<QTime> MirrorSettings::timeLogOff() const
{
    return parseTimeText(read(u"BackupTimeLogOff"_s));
}

void MirrorSettings::setTimeLogOff(const QTime& time)
{
    write(u"BackupTimeLogOff"_s, longTimeText(time));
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
