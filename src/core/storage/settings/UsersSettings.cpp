#include "storage/settings/UsersSettings.h"

#include "base/NumberTexts.h"
#include "storage/SettingsCatalogue.h"
#include "storage/SettingsStore.h"

using namespace Qt::StringLiterals;

namespace taviro {

UsersSettings::UsersSettings(const SettingsStore& store)
    : m_store(store)
{}

bool UsersSettings::identificationRequired() const
{
    return leadingNumber(m_store.readSetting(SettingsCatalogue::optionsSection(), u"DefineUsers"_s)) != 0;
}

} // namespace taviro
