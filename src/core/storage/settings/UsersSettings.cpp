#include "storage/settings/UsersSettings.h"

#include "base/NumberTexts.h"
#include "base/ScrambleText.h"
#include "storage/SettingsCatalogue.h"
#include "storage/SettingsStore.h"

using namespace Qt::StringLiterals;

namespace taviro {

UsersSettings::UsersSettings(const SettingsStore& store)
    : m_store(store)
{}

bool UsersSettings::identificationRequired() const
{
    // Kept in the user store under its scrambled name, in clear text "1" or "0".
    return leadingNumber(m_store.readSetting(SettingsCatalogue::usersSection(),
                                             ScrambleText::encode(u"defineusers"_s), u"0"_s)) != 0;
}

} // namespace taviro
