/*
 * Keeps the user store over SettingsStore: passwords in section "Users" under scrambled user
 * names, and two login flags. The "defineusers" flag sits in "Users" under a scrambled name with
 * clear "1" or "0" content, while "ForceLogin" sits in "Options" with both name and content
 * scrambled. Password forms are written and returned exactly as the caller gives them; only their
 * names are scrambled here. storedNames reverses the name scrambling to list what the section
 * holds.
 */
#include "storage/settings/UsersSettings.h"

#include "base/NumberTexts.h"
#include "base/ScrambleText.h"
#include "storage/SettingsCatalogue.h"
#include "storage/SettingsStore.h"

using namespace Qt::StringLiterals;

namespace taviro {

UsersSettings::UsersSettings(SettingsStore& store)
    : m_store(store)
{}

bool UsersSettings::identificationRequired() const
{
    // Kept in the user store under its scrambled name, in clear text "1" or "0".
    return leadingNumber(m_store.readSetting(SettingsCatalogue::usersSection(),
                                             ScrambleText::encode(u"defineusers"_s), u"0"_s)) != 0;
}

bool UsersSettings::setIdentificationRequired(bool required)
{
    return m_store.writeSetting(SettingsCatalogue::usersSection(), ScrambleText::encode(u"defineusers"_s),
                                required ? u"1"_s : u"0"_s);
}

bool UsersSettings::forceLogin() const
{
    const QString stored = m_store.readSetting(SettingsCatalogue::optionsSection(),
                                               ScrambleText::encode(u"ForceLogin"_s), QString());
    // A missing value comes back empty and so never matches "1", reading as false.
    return ScrambleText::decode(stored) == "1"_L1;
}

bool UsersSettings::setForceLogin(bool force)
{
    return m_store.writeSetting(SettingsCatalogue::optionsSection(), ScrambleText::encode(u"ForceLogin"_s),
                                ScrambleText::encode(force ? u"1"_s : u"0"_s));
}

QString UsersSettings::storedPassword(const QString& storedName) const
{
    return m_store.readSetting(SettingsCatalogue::usersSection(), ScrambleText::encode(storedName), QString());
}

bool UsersSettings::setStoredPassword(const QString& storedName, const QString& storedForm)
{
    // Only the name is scrambled; storedForm goes to the store unchanged, which is what
    // storedPassword returns.
    return m_store.writeSetting(SettingsCatalogue::usersSection(), ScrambleText::encode(storedName), storedForm);
}

void UsersSettings::removeUser(const QString& storedName)
{
    // The name is scrambled the same way as in setStoredPassword, so it must be the same plain
    // name to hit the same value.
    m_store.removeSetting(SettingsCatalogue::usersSection(), ScrambleText::encode(storedName));
}

QStringList UsersSettings::storedNames() const
{
    QStringList names;
    // A name that does not decode to text is left out, so the list holds only names this
    // scrambling could have written.
    for (const QString& scrambled : m_store.listSettingNames(SettingsCatalogue::usersSection())) {
        const QString name = ScrambleText::decode(scrambled);
        if (!name.isEmpty()) {
            names.append(name);
        }
    }
    return names;
}

} // namespace taviro
