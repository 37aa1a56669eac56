/*
 * Maps each named value of section "Options" to a typed getter or setter over the SettingsStore it
 * is given. Getters go through read(), which asks the store for the value without giving a
 * default, and setters call writeSetting directly and pass its success back to the caller. Flags
 * are kept as text and read back leniently: "NotFirstRun" and "ServiceImportAnswered" count as set
 * when leadingNumber gives anything but zero, and "ForceQuit" when the text equals "true" in any
 * case. The class holds nothing but the store reference.
 */
#include "storage/settings/OptionsSettings.h"

#include "base/DateTexts.h"
#include "base/NumberTexts.h"
#include "storage/SettingsCatalogue.h"
#include "storage/SettingsStore.h"

using namespace Qt::StringLiterals;

namespace taviro {

OptionsSettings::OptionsSettings(SettingsStore& store)
    : m_store(store)
{}

QString OptionsSettings::read(const QString& name) const
{
    return m_store.readSetting(SettingsCatalogue::optionsSection(), name);
}

QString OptionsSettings::databasePath() const
{
    return read(u"Database"_s);
}

bool OptionsSettings::setDatabasePassword(const QString& key)
{
    // The key is written as given, with no scrambling, unlike the user values kept by
    // UserPermissionSettings.
    return m_store.writeSetting(SettingsCatalogue::optionsSection(), u"DatabasePassword"_s, key);
}

bool OptionsSettings::setDatabasePath(const QString& path)
{
    return m_store.writeSetting(SettingsCatalogue::optionsSection(), u"Database"_s, path);
}

QString OptionsSettings::databasePassword() const
{
    return read(u"DatabasePassword"_s);
}

bool OptionsSettings::setInstallPath(const QString& folder)
{
    return m_store.writeSetting(SettingsCatalogue::optionsSection(), u"InstallPath"_s, folder);
}

bool OptionsSettings::notFirstRun() const
{
    // Only a leading number of zero (or whatever leadingNumber gives for unreadable text) reads as
    // not set; setNotFirstRun always writes "1".
    return leadingNumber(read(u"NotFirstRun"_s)) != 0;
}

bool OptionsSettings::setNotFirstRun()
{
    return m_store.writeSetting(SettingsCatalogue::optionsSection(), u"NotFirstRun"_s, u"1"_s);
}

bool OptionsSettings::forceQuit() const
{
    // toLower lets "TRUE" or "True" count as well; any other text, including a missing value,
    // reads as false.
    return read(u"ForceQuit"_s).toLower() == "true"_L1;
}

bool OptionsSettings::setForceQuit(bool pending)
{
    return m_store.writeSetting(SettingsCatalogue::optionsSection(), u"ForceQuit"_s,
                                pending ? u"true"_s : u"false"_s);
}

QString OptionsSettings::connectionBackend() const
{
    return read(u"ConnectionBackend"_s);
}

QString OptionsSettings::dialCommand() const
{
    return read(u"DialCommand"_s);
}

QString OptionsSettings::hangUpCommand() const
{
    return read(u"HangUpCommand"_s);
}

std::optional<QDate> OptionsSettings::lastRemoveObs() const
{
    return parseDateText(read(u"LastRemoveObs"_s));
}

bool OptionsSettings::setLastRemoveObs(const QDate& day)
{
    // Qt::ISODate writes the day as year-month-day digits whatever the locale, the form
    // parseDateText reads back in lastRemoveObs.
    return m_store.writeSetting(SettingsCatalogue::optionsSection(), u"LastRemoveObs"_s,
                                day.toString(Qt::ISODate));
}

QString OptionsSettings::usageLogClosed() const
{
    return read(u"UsageLogClosed"_s);
}

bool OptionsSettings::setUsageLogClosed(const QString& fingerprint)
{
    // The fingerprint is stored as given, with no check of its form.
    return m_store.writeSetting(SettingsCatalogue::optionsSection(), u"UsageLogClosed"_s, fingerprint);
}

bool OptionsSettings::serviceImportAnswered() const
{
    return leadingNumber(read(u"ServiceImportAnswered"_s)) != 0;
}

bool OptionsSettings::setServiceImportAnswered()
{
    return m_store.writeSetting(SettingsCatalogue::optionsSection(), u"ServiceImportAnswered"_s, u"1"_s);
}

} // namespace taviro
