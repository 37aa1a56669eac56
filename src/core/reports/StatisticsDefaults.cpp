/*
 * Keeps the statistics tab's four choices as whole-number indexes in the settings' Options
 * section. Each getter checks the stored value against the size of its list through read(), and
 * each setter stores its index as decimal text through write().
 */
#include "reports/StatisticsDefaults.h"

#include "accounts/Formats.h"
#include "reports/UsageChart.h"
#include "storage/SettingsStore.h"

namespace taviro {

namespace {
const QString Section = QStringLiteral("Options");
} // namespace

StatisticsDefaults::StatisticsDefaults(SettingsStore& settings)
    : m_settings(settings)
{}

int StatisticsDefaults::chartKind() const
{
    return read("DefaultChart", UsageChart::KindCount, 0);
}

void StatisticsDefaults::setChartKind(int index)
{
    write("DefaultChart", index);
}

bool StatisticsDefaults::chartIn3D() const
{
    // Two choices, 2D as 0 and 3D as 1; any stored value other than 0 or 1 reads as 3D.
    return read("DefaultChartD", 2, 1) == 1;
}

void StatisticsDefaults::setChartIn3D(bool in3D)
{
    write("DefaultChartD", in3D ? 1 : 0);
}

int StatisticsDefaults::queryCalculation() const
{
    return read("DefaultQueryCalc", 5, 0);
}

void StatisticsDefaults::setQueryCalculation(int index)
{
    write("DefaultQueryCalc", index);
}

int StatisticsDefaults::queryField() const
{
    return read("DefaultQueryField", 6, 0);
}

void StatisticsDefaults::setQueryField(int index)
{
    write("DefaultQueryField", index);
}

int StatisticsDefaults::read(const char* name, int count, int defaultIndex) const
{
    const int index = WholeNumber(m_settings.ReadSetting(Section, QLatin1StringView(name)));
    // An index below 0, or at or beyond count, falls back to defaultIndex, e.g. a stored
    // DefaultQueryField of 6 reads as 0.
    return index >= 0 && index < count ? index : defaultIndex;
}

void StatisticsDefaults::write(const char* name, int index)
{
    m_settings.WriteSetting(Section, QLatin1StringView(name), QString::number(index));
}

} // namespace taviro
