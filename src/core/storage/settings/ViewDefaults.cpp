/*
 * Keeps the main window's detail toggle as "1" or "0" under "DefaultDetail" of "Options", reading
 * the store afresh on each call.
 */
#include "storage/settings/ViewDefaults.h"

#include "base/NumberTexts.h"
#include "storage/SettingsStore.h"

namespace taviro {

namespace {
const QString Section = QStringLiteral("Options");
const QString DefaultDetail = QStringLiteral("DefaultDetail");
} // namespace

ViewDefaults::ViewDefaults(SettingsStore& settings)
    : m_settings(settings)
{}

bool ViewDefaults::detailShown() const
{
    // The check box's value: 1 checked, anything else unchecked.
    return wholeNumber(m_settings.readSetting(Section, DefaultDetail)) == 1;
}

void ViewDefaults::setDetailShown(bool shown)
{
    // "0" is written rather than the value removed, so an unchecked box is stored explicitly.
    m_settings.writeSetting(Section, DefaultDetail, shown ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace taviro
