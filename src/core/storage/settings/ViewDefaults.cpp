#include "storage/settings/ViewDefaults.h"

#include "base/NumberTexts.h"
#include "storage/SettingsStore.h"

namespace taviro {

namespace {
const QString Section = QStringLiteral("Options");
const QString DefaultDetail = QStringLiteral("DefaultDetail");
const QString DefaultAccount = QStringLiteral("DefaultAccount");
const QString DefaultChart = QStringLiteral("DefaultChart");
const QString DefaultChartD = QStringLiteral("DefaultChartD");
const QString DefaultQueryCalc = QStringLiteral("DefaultQueryCalc");
const QString DefaultQueryField = QStringLiteral("DefaultQueryField");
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

int ViewDefaults::chartKind() const
{
    return readIndex(DefaultChart, 8, 0);
}

void ViewDefaults::setChartKind(int index)
{
    writeIndex(DefaultChart, index);
}

bool ViewDefaults::chartIn3D() const
{
    return readIndex(DefaultChartD, 2, 1) == 1;
}

void ViewDefaults::setChartIn3D(bool in3D)
{
    writeIndex(DefaultChartD, in3D ? 1 : 0);
}

int ViewDefaults::queryCalculation() const
{
    return readIndex(DefaultQueryCalc, 5, 0);
}

void ViewDefaults::setQueryCalculation(int index)
{
    writeIndex(DefaultQueryCalc, index);
}

int ViewDefaults::queryField() const
{
    return readIndex(DefaultQueryField, 6, 0);
}

void ViewDefaults::setQueryField(int index)
{
    writeIndex(DefaultQueryField, index);
}

int ViewDefaults::readIndex(const QString& name, int count, int defaultIndex) const
{
    const int index = wholeNumber(m_settings.readSetting(Section, name));
    return index >= 0 && index < count ? index : defaultIndex;
}

void ViewDefaults::writeIndex(const QString& name, int index)
{
    m_settings.writeSetting(Section, name, QString::number(index));
}

} // namespace taviro
