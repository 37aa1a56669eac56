// The statistics as the person meets them, in the desktop program under the offscreen platform:
// the usage query, each chart kind, the report's preview turned to its last page, printing the
// report to a PDF and its HTML export, at 100,000 and at 1,000,000 rows. Each is started as its
// button starts it and timed until its result is there; meanwhile a probe timer on the window's
// thread, due every 10 ms, records how late it fired, which is the longest time that thread was
// busy. Prints a table for README.md; asserts nothing.
#include "DesktopApplication.h"
#include "MockClock.h"
#include "MockSystemDate.h"
#include "PastSessionsLog.h"
#include "SimulatedNetwork.h"
#include "TempProfile.h"

#include "reports/ReportPreviewDialog.h"
#include "reports/StatisticsController.h"
#include "reports/UsageChart.h"
#include "storage/SettingsStore.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTextStream>
#include <QTimer>

#include <functional>
#include <memory>

using namespace taviro;

namespace {

const QDate Today(2026, 3, 14);

// The longest time the window's thread was away from its event loop while it ran.
class BusyProbe : public QObject
{
public:
    BusyProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this,
                [this] { m_longest = std::max(m_longest, m_since.restart() - Interval); });
    }
    void start()
    {
        m_longest = 0;
        m_since.start();
        m_timer.start(Interval);
    }
    qint64 stop()
    {
        m_timer.stop();
        return std::max(m_longest, m_since.elapsed() - Interval);
    }

private:
    static constexpr qint64 Interval = 10;
    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_longest = 0;
};

// Runs the event loop until done() says so.
void waitUntil(const std::function<bool()>& done)
{
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
}

struct Desktop
{
    explicit Desktop(qint64 rows)
        : network(folder.filePath(QStringLiteral("simulation.json")), {QStringLiteral("Home ISP")})
        , settings(folder.filePath(QStringLiteral("settings.db")))
    {
        qputenv("TAVIRO_BACKEND", "simulated");
        qputenv("TAVIRO_SIMULATION", network.path().toLocal8Bit());
        settings.writeSetting(QStringLiteral("Options"), QStringLiteral("NotFirstRun"), QStringLiteral("1"));
        bench::CopyPastSessionsLog(rows, Today, folder.filePath(QStringLiteral("Taviro3.mdb")));
        app = std::make_unique<DesktopApplication>(settings, clock, &systemDate);
        app->start();
        app->core().monitor().stop();
    }
    ~Desktop()
    {
        app->requestExit(ExitReason::ByCode);
        app.reset();
    }
    template <typename T> T* find(const char* name)
    {
        return app->window().findChild<T*>(QString::fromLatin1(name));
    }
    StatisticsController& statistics() { return app->statistics(); }

    TempProfile folder;
    SimulatedNetwork network;
    SettingsStore settings;
    MockClock clock{QDateTime(Today, QTime(10, 0, 0))};
    MockSystemDate systemDate{clock};
    std::unique_ptr<DesktopApplication> app;
};

void report(qint64 rows, const QString& what, qint64 wall, qint64 busy)
{
    QTextStream(stdout)
        << QStringLiteral("| %1 | %2 | %3 ms | %4 ms |\n").arg(what).arg(rows).arg(wall).arg(busy);
}

// Times one operation from its start to done(), with the probe running.
void measure(qint64 rows, const QString& what, const std::function<void()>& start,
             const std::function<bool()>& done)
{
    BusyProbe probe;
    QElapsedTimer wall;
    probe.start();
    wall.start();
    start();
    waitUntil(done);
    const qint64 elapsed = wall.elapsed();
    report(rows, what, elapsed, probe.stop());
}

void run(qint64 rows)
{
    Desktop desktop(rows);
    StatisticsController& statistics = desktop.statistics();
    statistics.loadFrames();
    const auto idle = [&] {
        return !statistics.runningJob();
    };

    desktop.find<QComboBox>("cmbQuery_3")->setCurrentIndex(0); // (all)
    desktop.find<QDateEdit>("dtpQuery_0")->setDate(QDate(100, 1, 1));
    desktop.find<QDateEdit>("dtpQuery_1")->setDate(Today);
    for (const int field : {0, 2}) { // session time, monthly time
        desktop.find<QComboBox>("cmbQuery_1")->setCurrentIndex(field);
        desktop.find<QComboBox>("cmbQuery_0")->setCurrentIndex(1); // average
        measure(
            rows, QStringLiteral("query: ") + desktop.find<QComboBox>("cmbQuery_1")->currentText(),
            [&] { desktop.find<QPushButton>("cmdCalculate")->click(); }, idle);
    }

    // Shown first with the last kind, so that choosing each kind in turn redraws it.
    desktop.find<QComboBox>("cmbUsage")->setCurrentIndex(UsageChart::KindCount - 1);
    desktop.find<QPushButton>("cmdDisplayChart")->click();
    waitUntil(idle);
    for (int kind = 0; kind < UsageChart::KindCount; ++kind) {
        measure(
            rows, QStringLiteral("chart: ") + UsageChart::kindNames().at(kind),
            [&] { desktop.find<QComboBox>("cmbUsage")->setCurrentIndex(kind); }, idle);
    }
    desktop.find<QPushButton>("cmdDisplayChart")->click();

    desktop.find<QComboBox>("cmbReport_0")->setCurrentText(QStringLiteral("Home ISP"));
    desktop.find<QDateEdit>("dtpPrint_0")->setDate(QDate(100, 1, 1));
    desktop.find<QDateEdit>("dtpPrint_1")->setDate(Today);
    // The preview runs its own loop from inside the report's ending: it is watched from a timer.
    int last = 0;
    bool closed = false;
    QElapsedTimer wall;
    BusyProbe probe;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* preview = qobject_cast<ReportPreviewDialog*>(QApplication::activeModalWidget());
        if (!preview) {
            return;
        }
        watch.stop();
        report(rows, QStringLiteral("report preview: first page"), wall.elapsed(), probe.stop());
        auto* pages = preview->findChild<QSpinBox*>(QStringLiteral("updPage"));
        last = pages->maximum();
        QElapsedTimer turn;
        turn.start();
        pages->setValue(last);
        const qint64 turned = turn.elapsed();
        report(rows, QStringLiteral("report preview: last page (%1)").arg(last), turned, turned);
        preview->reject();
        closed = true;
    });
    watch.start(1);
    probe.start();
    wall.start();
    desktop.find<QPushButton>("cmdPrintPreview")->click();
    waitUntil([&] { return closed; });

    const QString pdf = desktop.folder.filePath(QStringLiteral("report.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    bool printed = false;
    measure(
        rows, QStringLiteral("print to PDF (%1 pages)").arg(last),
        [&] { printed = statistics.printReportTo(printer); }, [] { return true; });
    QFile::remove(pdf);

    const QString html = desktop.folder.filePath(QStringLiteral("report.htm"));
    statistics.setSavePathAsker([&] { return html; });
    statistics.setFileOpener([](const QString&) {});
    measure(
        rows, QStringLiteral("HTML export"), [&] { statistics.exportReport(); }, idle);
    QTextStream(stdout) << QStringLiteral("  (printed: %1; HTML %2 MB)\n")
                               .arg(printed ? QStringLiteral("yes") : QStringLiteral("no"))
                               .arg(QFile(html).size() / 1e6, 0, 'f', 1);
    QFile::remove(html);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QTextStream(stdout)
        << "| operation | rows in the log | wall time | longest busy on the window's thread |\n"
           "| --- | ---: | ---: | ---: |\n";
    for (const qint64 rows : {100'000, 1'000'000}) {
        run(rows);
    }
    return 0;
}
