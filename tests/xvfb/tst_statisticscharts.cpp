#include "DesktopRig.h"
#include "qtprompts/MessageBox.h"
#include "reports/ChartWindow.h"
#include "reports/OpenGlProbe.h"
#include "reports/ReportPageWidget.h"
#include "reports/ReportPreviewDialog.h"
#include "reports/StatisticsController.h"

#include "storage/usagelog/UsageLog.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace taviro;

// The statistics tab on a real X server with OpenGL (Mesa's software renderer under Xvfb): the chart
// in 3D and in 2D, and the report preview. With TAVIRO_SCREENSHOTS set to a folder, each state is
// saved there as a PNG of the screen.
class TestStatisticsCharts : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DesktopRig> m_rig;

    StatisticsController& statistics() { return m_rig->app().statistics(); }

    static void screenshot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("TAVIRO_SCREENSHOTS");
        if (!folder.isEmpty()) {
            // Time for the software renderer to draw its frames before the picture.
            QTest::qWait(1500);
            QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(name));
        }
    }

    static QList<SessionRow> sessions()
    {
        const QStringList accounts = {DesktopRig::HomeIsp, QStringLiteral("Bobs Mobile")};
        const QStringList users = {QStringLiteral("Ann"), QStringLiteral("Bartholomew Jr"),
                                   QStringLiteral("Carl")};
        QList<SessionRow> rows;
        for (int i = 0; i < 240; ++i) {
            const double hours = 0.25 + (i * 37 % 17) / 8.0;
            rows.append({QDate(2025, 4, 1).addDays(i * 3 / 2), QTime(8 + i % 2 * 6, 0), hours, hours * 35.0,
                         QTime(8 + i % 2 * 6, 0).addSecs(int(hours * 3600)), accounts.at(i % 3 == 0 ? 1 : 0),
                         users.at(i % 3)});
        }
        return rows;
    }

private slots:
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_rig = std::make_unique<DesktopRig>();
        m_rig->markNotFirstRun();
        QVERIFY(m_rig->startProgram());
        MessageBox::setUnattended(true);
        m_rig->app().core().usageLog().addRows(sessions());
        statistics().loadFrames();
        m_rig->window().restoreMainWindow();
        m_rig->window().move(20, 20);
        QVERIFY(QTest::qWaitForWindowExposed(&m_rig->window()));
    }

    void cleanup() { m_rig.reset(); }

    void chartIn3DAndIn2D()
    {
        if (!OpenGlProbe::available()) {
            QSKIP("This X server gives no OpenGL context");
        }
        m_rig->find<QTabWidget>("sstDetails")->setCurrentWidget(m_rig->find("tabUsageStatistics"));
        m_rig->find<QComboBox>("cmbUsage")->setCurrentIndex(1); // Month of Year (Time Usage)
        m_rig->find<QRadioButton>("optChartType_1")->click();
        m_rig->find<QPushButton>("cmdDisplayChart")->click();
        ChartWindow* window = statistics().chartWindow();
        QVERIFY(window);
        QTRY_VERIFY(!statistics().runningJob());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(!window->fellBack());
        QVERIFY(window->note().isEmpty());
        QVERIFY(window->findChild<QWidget*>(QStringLiteral("mscUsage3D"))->isVisible());
        // Beside the main window rather than over its query frame, for the picture.
        window->move(m_rig->window().frameGeometry().right() + 8, m_rig->window().y());
        screenshot(QStringLiteral("statistics-3d.png"));

        m_rig->find<QRadioButton>("optChartType_0")->click();
        QVERIFY(window->findChild<QWidget*>(QStringLiteral("mscUsage"))->isVisible());
        screenshot(QStringLiteral("statistics-2d.png"));
    }

    void reportPreview()
    {
        m_rig->find<QTabWidget>("sstDetails")->setCurrentWidget(m_rig->find("tabUsageReport"));
        m_rig->find<QComboBox>("cmbReport_0")->setCurrentText(DesktopRig::HomeIsp);
        m_rig->find<QDateEdit>("dtpPrint_0")->setDate(QDate(2025, 4, 1));
        m_rig->find<QDateEdit>("dtpPrint_1")->setDate(QDate(2025, 9, 30));
        screenshot(QStringLiteral("report-tab.png"));
        bool seen = false;
        bool closed = false;
        // The report is read on a worker: the preview comes once it is back.
        QTimer waitForPreview;
        connect(&waitForPreview, &QTimer::timeout, this, [&] {
            auto* preview = qobject_cast<ReportPreviewDialog*>(QApplication::activeModalWidget());
            if (!preview) {
                return;
            }
            waitForPreview.stop();
            preview->resize(900, 980);
            preview->move(20, 20);
            seen = QTest::qWaitForWindowExposed(preview) && preview->pageWidget().isVisible();
            screenshot(QStringLiteral("report-preview.png"));
            preview->reject();
            closed = true;
        });
        waitForPreview.start(10);
        m_rig->find<QPushButton>("cmdPrintPreview")->click();
        QTRY_VERIFY(closed);
        QVERIFY(seen);

        const QString folder = qEnvironmentVariable("TAVIRO_SCREENSHOTS");
        if (!folder.isEmpty()) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QDir(folder).filePath(QStringLiteral("report.pdf")));
            QVERIFY(statistics().printReportTo(printer));
        }
    }
};

QTEST_MAIN(TestStatisticsCharts)
#include "tst_statisticscharts.moc"
