#include "DesktopRig.h"
#include "reports/JobProgress.h"
#include "reports/StatisticsController.h"

#include "storage/usagelog/UsageLog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QPrinter>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace taviro;

namespace {

// Ten sessions a day of Home ISP from 1 January 2026.
QList<SessionRow> sessions(int count)
{
    QList<SessionRow> rows;
    for (int i = 0; i < count; ++i) {
        rows.append({QDate(2026, 1, 1).addDays(i / 10), QTime(8 + i % 10, 0), 0.5, 2.0, QTime(8 + i % 10, 30),
                     DesktopRig::HomeIsp, QStringLiteral("Ann")});
    }
    return rows;
}

// A PDF printer whose every page after the first waits until the window's thread opens its gate,
// so the order of what happens while a report prints on the worker is fixed, whatever the load.
class GatedPrinter : public QPrinter
{
public:
    explicit GatedPrinter(const QString& pdf)
        : QPrinter(QPrinter::HighResolution)
    {
        setOutputFormat(QPrinter::PdfFormat);
        setOutputFileName(pdf);
    }

    bool newPage() override
    {
        // Generous: a window's thread that never comes fails the test below, it does not hang it.
        gateOpened = gate.tryAcquire(1, 60000);
        return QPrinter::newPage();
    }

    QSemaphore gate;
    bool gateOpened = true;
};

} // namespace

class TestStatisticsWorker : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DesktopRig> m_rig;
    std::unique_ptr<QTemporaryDir> m_output;

    StatisticsController& statistics() { return m_rig->app().statistics(); }
    JobProgress* progress() { return m_rig->window().findChild<JobProgress*>(QStringLiteral("dlgProgress")); }
    // As the person does: the progress window's Cancel (its window may not be shown yet).
    void pressCancel() { progress()->findChild<QPushButton*>()->click(); }
    QStringList outputFiles() const { return QDir(m_output->path()).entryList(QDir::Files | QDir::Hidden); }

private slots:
    void init()
    {
        m_rig = std::make_unique<DesktopRig>();
        m_rig->markNotFirstRun();
        QVERIFY(m_rig->startProgram());
        m_rig->app().core().usageLog().addRows(sessions(20000));
        statistics().loadFrames();
        m_rig->find<QComboBox>("cmbReport_0")->setCurrentText(DesktopRig::HomeIsp);
        m_rig->find<QDateEdit>("dtpPrint_0")->setDate(QDate(2026, 1, 1));
        m_rig->find<QDateEdit>("dtpPrint_1")->setDate(QDate(2026, 1, 30)); // 300 rows, six pages
        m_output = std::make_unique<QTemporaryDir>();
    }

    void cleanup()
    {
        m_rig.reset();
        m_output.reset();
    }

    // The report prints on a worker: an event posted as it starts is handled on the window's thread
    // while the worker waits at its second page, and the whole PDF appears under its name after.
    void windowHandlesEventsWhilePrinting()
    {
        GatedPrinter printer(QDir(m_output->path()).filePath(QStringLiteral("report.pdf")));
        QStringList order;
        QTimer::singleShot(0, this, [&] {
            order.append(QStringLiteral("event"));
            printer.gate.release(1000);
        });
        const bool printed = statistics().printReportTo(printer);
        order.append(QStringLiteral("printed"));
        QCOMPARE(order, (QStringList{QStringLiteral("event"), QStringLiteral("printed")}));
        QVERIFY(printer.gateOpened);
        QVERIFY(printed);
        QCOMPARE(outputFiles(), QStringList{QStringLiteral("report.pdf")});
        QCOMPARE(printer.outputFileName(), QDir(m_output->path()).filePath(QStringLiteral("report.pdf")));
    }

    // Cancel in the progress window stops the printing at its next page; no PDF, whole or partial,
    // is left behind, and the window's thread was free to take the click.
    void cancelStopsPrintingAndLeavesNoFile()
    {
        GatedPrinter printer(QDir(m_output->path()).filePath(QStringLiteral("report.pdf")));
        QTimer::singleShot(0, this, [&] {
            QVERIFY(progress());
            pressCancel();
            printer.gate.release(1000);
        });
        QVERIFY(!statistics().printReportTo(printer));
        QVERIFY(!statistics().runningJob());
        QCOMPARE(outputFiles(), QStringList{});
    }

    // Cancel stops the HTML export inside its reading of the log: nothing is opened, and neither
    // the file nor its temporary copy is left. A file that was there before stays as it was.
    void cancelStopsExportAndLeavesTheOldFile()
    {
        m_rig->find<QDateEdit>("dtpPrint_1")->setDate(QDate(2031, 12, 31)); // every row
        const QString path = QDir(m_output->path()).filePath(QStringLiteral("usage.htm"));
        QFile before(path);
        QVERIFY(before.open(QIODevice::WriteOnly));
        before.write("earlier");
        before.close();
        QStringList opened;
        statistics().setSavePathAsker([&] { return path; });
        statistics().setFileOpener([&](const QString& file) { opened.append(file); });
        statistics().exportReport();
        QVERIFY(statistics().runningJob());
        QVERIFY(progress());
        pressCancel();
        QTRY_VERIFY(!statistics().runningJob());
        QCOMPARE(opened, QStringList{});
        QCOMPARE(outputFiles(), QStringList{QStringLiteral("usage.htm")});
        QFile after(path);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), QByteArray("earlier"));
    }
};

QTEST_MAIN(TestStatisticsWorker)
#include "tst_statisticsworker.moc"
