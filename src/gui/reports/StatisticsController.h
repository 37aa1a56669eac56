#pragma once

#include "reports/StatisticsJob.h"
#include "storage/settings/ViewDefaults.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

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
// report's preview, printing and HTML export. Each of these reads the log on a worker with its own
// connection, so the window stays live however large the log; work that runs for over a second
// shows its progress with Cancel. Every failure is reported with its own message and leaves the
// log as it was.
class StatisticsController : public QObject
{
    Q_OBJECT

public:
    StatisticsController(MainWindow& window, Application& core, const Clock& clock,
                         QObject* parent = nullptr);
    ~StatisticsController() override;

    // Fills the lists and dates once the program has started, and restores the saved choices.
    void loadFrames();
    // Fills the frames once a first job has brought the log up to date (see setLogPreparation).
    void loadFramesOnceRead();
    // Every job first brings the log it reads up to date: a copy of another's log.
    void setLogPreparation(StatisticsJob::Preparation preparation) { m_preparation = std::move(preparation); }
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
    // The report printed on printer without asking, waiting for the worker while the window's
    // events go on; false when it could not be or was cancelled.
    bool printReportTo(QPrinter& printer);
    void exportReport();

    // The statistics work running now, if any (a query, a chart, or a report's reading, printing
    // or export), for Cancel and for tests.
    StatisticsJob* runningJob() const;

private:
    void fillUsageFilters();
    void removeChart();
    void drawChart();
    QString askSavePath();
    // Starts work on a worker; done runs here once it has ended (cancelled too), unless another
    // job took its slot first. A non-empty label shows the progress after a second.
    StatisticsJob* startJob(QPointer<StatisticsJob>& slot, const QString& label, bool measured,
                            StatisticsJob::Work work, std::function<void(StatisticsJob&)> done);
    // Reports a failed job's failure as the step `source` did before; true when it ran to its end.
    bool succeeded(const StatisticsJob& job, const QString& source, const QString& message);
    // Prints on the worker; a file is written under a name of its own and renamed when whole.
    StatisticsJob* startPrinting(const std::shared_ptr<QPrinter>& printer, std::function<void(bool)> done);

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
    QPointer<StatisticsJob> m_queryJob;
    QPointer<StatisticsJob> m_chartJob;
    QPointer<StatisticsJob> m_reportJob;
    QPointer<StatisticsJob> m_loadJob;
    StatisticsJob::Preparation m_preparation;
};

} // namespace taviro
