#pragma once

namespace taviro {

class SettingsStore;

// The statistics tab's choices that outlive a run, each written the moment it changes: the chart
// kind ("DefaultChart"), 2D or 3D ("DefaultChartD") and the query's calculation and field
// ("DefaultQueryCalc", "DefaultQueryField"). A stored index outside its list reads as the default.
class StatisticsDefaults
{
public:
    explicit StatisticsDefaults(SettingsStore& settings);

    int chartKind() const;
    void setChartKind(int index);
    bool chartIn3D() const;
    void setChartIn3D(bool in3D);
    int queryCalculation() const;
    void setQueryCalculation(int index);
    int queryField() const;
    void setQueryField(int index);

private:
    int read(const char* name, int count, int defaultIndex) const;
    void write(const char* name, int index);

    SettingsStore& m_settings;
};

} // namespace taviro
