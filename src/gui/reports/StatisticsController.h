#pragma once

#include "storage/settings/ViewDefaults.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QPrinter;
class QWidget;

namespace taviro {

class Application;
class ChartWindow;
class Clock;
class MainWindow;
class UsageChartFrame;
class UsageQueryFrame;
class UsageReport;
class UsageReportFrame;

// Binds the statistics and report tabs to the usage log: the query, the chart window, the
// report's preview, printing and HTML export. Every failure is reported with its own message and
// leaves the log as it was.
class StatisticsController : public QObject
{
    Q_OBJECT

public:
    StatisticsController(MainWindow& window, Application& core, const Clock& clock,
                         QObject* parent = nullptr);
    ~StatisticsController() override;

    // Fills the lists and dates once the program has started, and restores the saved choices.
    void loadFrames();
    // Refills the lists of accounts from the connection's entries; returns the accounts.
    QStringList refreshAccounts();

    UsageQueryFrame& queryFrame() { return *m_query; }
    UsageChartFrame& chartFrame() { return *m_chart; }
    UsageReportFrame& reportFrame() { return *m_report; }
    // The chart window while it is shown, else nullptr.
    ChartWindow* chartWindow() const;

    // Seams for tests: where an export is saved (empty: cancelled) and how the file is opened.
    void setSavePathAsker(std::function<QString()> asker) { m_askSavePath = std::move(asker); }
    void setFileOpener(std::function<void(const QString&)> opener) { m_openFile = std::move(opener); }

    void calculate();
    void clampQueryDate(int index);
    void chooseChartKind(int index);
    void chooseChartType(bool in3D);
    void toggleChart();
    void previewReport();
    void printReport();
    // The report printed on printer without asking; false when it could not be.
    bool printReportTo(QPrinter& printer);
    void exportReport();

private:
    void fillUsageFilters();
    void removeChart();
    void drawChart();
    QString askSavePath();

    MainWindow& m_window;
    Application& m_core;
    const Clock& m_clock;
    ViewDefaults m_defaults;
    UsageQueryFrame* m_query;
    UsageChartFrame* m_chart;
    UsageReportFrame* m_report;
    QPointer<ChartWindow> m_chartWindow;
    std::function<QString()> m_askSavePath;
    std::function<void(const QString&)> m_openFile;
};

} // namespace taviro
