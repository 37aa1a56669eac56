#include "storage/settings/ViewDefaults.h"

#include "base/NumberTexts.h"
#include "storage/SettingsStore.h"

namespace taviro {

namespace {
const QString Section = QStringLiteral("Options");
const QString DefaultDetail = QStringLiteral("DefaultDetail");
const QString DefaultAccount = QStringLiteral("DefaultAccount");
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
    m_settings.writeSetting(Section, DefaultDetail, shown ? QStringLiteral("1") : QStringLiteral("0"));
}

QString ViewDefaults::lastAccount() const
{
    return m_settings.readSetting(Section, DefaultAccount);
}

void ViewDefaults::setLastAccount(const QString& entryName)
{
    if (!entryName.isEmpty() && entryName != lastAccount()) {
        m_settings.writeSetting(Section, DefaultAccount, entryName);
    }
}

QString ViewDefaults::startingEntry(const QStringList& entryNames) const
{
    const QString last = lastAccount();
    if (!last.isEmpty() && entryNames.contains(last)) {
        return last;
    }
    return entryNames.size() == 1 ? entryNames.constFirst() : QString();
}

} // namespace taviro
