#pragma once

#include <QString>
#include <QStringList>

namespace taviro {

class SettingsStore;

// The view choices of the main window that outlive a run, each written the moment it changes.
class ViewDefaults
{
public:
    explicit ViewDefaults(SettingsStore& settings);

    // Whether the connection details (costs, user) are shown: "DefaultDetail".
    bool detailShown() const;
    void setDetailShown(bool shown);

    // The account last used, chosen or connected: "DefaultAccount".
    QString lastAccount() const;
    void setLastAccount(const QString& entryName);
    // The entry the account list starts on, so that the day's, month's and all-time figures show
    // from the start: the last one used while it exists, else the only one, else none.
    QString startingEntry(const QStringList& entryNames) const;
    // The statistics tab: the chart kind ("DefaultChart", an index of the eight kinds), 2D or 3D
    // ("DefaultChartD", 0 or 1), and the query's calculation and field ("DefaultQueryCalc", one of
    // five; "DefaultQueryField", one of six). A stored index outside its list reads as the default.
    int chartKind() const;
    void setChartKind(int index);
    bool chartIn3D() const;
    void setChartIn3D(bool in3D);
    int queryCalculation() const;
    void setQueryCalculation(int index);
    int queryField() const;
    void setQueryField(int index);

private:
    int readIndex(const QString& name, int count, int defaultIndex) const;
    void writeIndex(const QString& name, int index);

    SettingsStore& m_settings;
};

} // namespace taviro
