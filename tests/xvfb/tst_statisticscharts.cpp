#include "DesktopRig.h"
#include "qtprompts/MessageBox.h"
#include "reports/BarChart3D.h"
#include "reports/ChartWindow.h"
#include "reports/OpenGlProbe.h"
#include "reports/ReportPageWidget.h"
#include "reports/ReportPreviewDialog.h"
#include "reports/StatisticsController.h"

#include "reports/UsageChart.h"
#include "storage/usagelog/UsageLog.h"

#include <Q3DBars>
#include <QApplication>
#include <QBar3DSeries>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

using namespace taviro;

// The statistics tab on a real X server with OpenGL (Mesa's software renderer under Xvfb): the chart
// in 3D and in 2D, and the report preview. With TAVIRO_SCREENSHOTS set to a folder, each state is
// saved there as a PNG of the screen.
// The statistics tab on a real X server with OpenGL (Mesa's software renderer under Xvfb): the four
// charts in 3D and in 2D, and the report preview, for a log with odd and wide names. With
// TAVIRO_SCREENSHOTS set to a folder, each state is saved there as a PNG.
class TestStatisticsCharts : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<DesktopRig> m_rig;

    StatisticsController& statistics() { return m_rig->app().statistics(); }

    // The colour most pixels of the picture's outer band have.
    static QRgb background(const QImage& picture)
    {
        QHash<QRgb, int> counts;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (onTheEdge(picture, x, y)) {
                    ++counts[picture.pixel(x, y)];
                }
            }
        }
        return std::max_element(counts.cbegin(), counts.cend()).key();
    }

    static bool onTheEdge(const QImage& picture, int x, int y)
    {
        constexpr int Band = 2;
        return x < Band || y < Band || x >= picture.width() - Band || y >= picture.height() - Band;
    }

    static bool near(QRgb pixel, QRgb reference)
    {
        return std::abs(qRed(pixel) - qRed(reference)) + std::abs(qGreen(pixel) - qGreen(reference)) +
                   std::abs(qBlue(pixel) - qBlue(reference)) <
               24;
    }

    // How many pixels of the picture's outer band differ from its background: a chart framed whole
    // touches none of its edges.
    static int pixelsOnTheEdges(const QImage& picture)
    {
        const QRgb colour = background(picture);
        int count = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                count += onTheEdge(picture, x, y) && !near(picture.pixel(x, y), colour) ? 1 : 0;
            }
        }
        return count;
    }

    // How many rows at the picture's bottom hold nothing but background.
    static int emptyRowsBelow(const QImage& picture)
    {
        const QRgb colour = background(picture);
        for (int y = picture.height() - 1; y >= 0; --y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (!near(picture.pixel(x, y), colour)) {
                    return picture.height() - 1 - y;
                }
            }
        }
        return picture.height();
    }

    // The widget's part of the screen (the 3D graph is a window of its own inside it, which a
    // widget's grab would leave black).
    static void screenshot(const QString& name, const QWidget& widget)
    {
        const QString folder = qEnvironmentVariable("TAVIRO_SCREENSHOTS");
        if (!folder.isEmpty()) {
            // Time for the software renderer to draw its frames before the picture.
            QTest::qWait(1500);
            const QRect frame = widget.frameGeometry();
            QGuiApplication::primaryScreen()
                ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                .save(QDir(folder).filePath(name));
        }
    }

    static QList<SessionRow> sessions()
    {
        const QStringList accounts = {DesktopRig::HomeIsp, QStringLiteral("Bobs Mobile"),
                                      QStringLiteral("<b>&\"Q")};
        const QStringList users = {QStringLiteral("Ann"), QStringLiteral("Zoë"), QStringLiteral("東京太郎"),
                                   QString()};
        QList<SessionRow> rows;
        for (int i = 0; i < 240; ++i) {
            const double hours = 0.25 + (i * 37 % 17) / 8.0;
            rows.append({QDate(2025, 4, 1).addDays(i * 3 / 2), QTime(8 + i % 2 * 6, 0), hours, hours * 35.0,
                         QTime(8 + i % 2 * 6, 0).addSecs(int(hours * 3600)),
                         accounts.at(i % 5 == 0   ? 1
                                     : i % 7 == 0 ? 2
                                                  : 0),
                         users.at(i % 4)});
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

    // Each series a row of its own colour, named in a legend as it is written, and a chosen bar's
    // value shown under the graph; then the same chart in 2D.
    void chartsIn3DAndIn2D()
    {
        if (!OpenGlProbe::available()) {
            QSKIP("This X server gives no OpenGL context");
        }
        m_rig->find<QTabWidget>("sstDetails")->setCurrentWidget(m_rig->find("tabUsageStatistics"));
        const QStringList names = {QStringLiteral("weekday"), QStringLiteral("month"),
                                   QStringLiteral("account"), QStringLiteral("user")};
        for (int kind = 0; kind < 4; ++kind) {
            m_rig->find<QComboBox>("cmbUsage")->setCurrentIndex(kind);
            m_rig->find<QRadioButton>("optChartType_1")->click();
            if (!statistics().chartWindow()) {
                m_rig->find<QPushButton>("cmdDisplayChart")->click();
            }
            QTRY_VERIFY(!statistics().runningJob());
            ChartWindow* window = statistics().chartWindow();
            QVERIFY(window);
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QVERIFY(!window->fellBack());
            QVERIFY(window->note().isEmpty());
            QVERIFY(window->findChild<QWidget*>(QStringLiteral("mscUsage3D"))->isVisible());
            // Beside the main window rather than over its query frame, for the picture, and whole
            // on the screen.
            window->move(std::min(m_rig->window().frameGeometry().right() + 8,
                                  QGuiApplication::primaryScreen()->geometry().width() -
                                      window->frameGeometry().width()),
                         m_rig->window().y());

            const ChartGrid grid = UsageChart::build(m_rig->app().core().usageLog(), ChartKind(kind));
            const QList<QBar3DSeries*> series = window->graph3D()->seriesList();
            QCOMPARE(series.size(), grid.columnCount());
            QSet<QRgb> colours;
            for (QBar3DSeries* one : series) {
                colours.insert(one->baseColor().rgb());
            }
            QCOMPARE(colours.size(), series.size());
            const auto* legendFrame = window->findChild<QWidget*>(QStringLiteral("fraLegend3D"));
            QCOMPARE(legendFrame->isVisible(), grid.legendShown);
            QStringList shown;
            for (const QLabel* label : legendFrame->findChildren<QLabel*>()) {
                if (!label->text().isEmpty()) {
                    shown.append(label->text());
                }
            }
            if (grid.legendShown) {
                QCOMPARE(shown, grid.columnLabels);
                QVERIFY(shown.contains(QStringLiteral("<b>&\"Q")));
            }
            // The first bar of the back row.
            series.last()->setSelectedBar(QPoint(series.size() - 1, 0));
            const QList<int> order = BarChart3D::depthOrder(grid);
            QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblChartValue"))->text(),
                     grid.cellText(0, order.last()));
            screenshot(QStringLiteral("chart-3d-%1.png").arg(names.at(kind)), *window);
            // The whole chart, its labels and its tallest bar, inside the view, and the view filled:
            // no wide empty band under the labels in front.
            const QImage picture =
                window->graph3D()->renderToImage().copy(QRect(QPoint(0, 0), window->shownSize3D()));
            QCOMPARE(pixelsOnTheEdges(picture), 0);
            QVERIFY2(emptyRowsBelow(picture) < picture.height() / 8,
                     qPrintable(QStringLiteral("%1 of %2 rows empty below the chart")
                                    .arg(emptyRowsBelow(picture))
                                    .arg(picture.height())));

            m_rig->find<QRadioButton>("optChartType_0")->click();
            QTRY_VERIFY(!statistics().runningJob());
            QVERIFY(window->findChild<QWidget*>(QStringLiteral("mscUsage"))->isVisible());
            screenshot(QStringLiteral("chart-2d-%1.png").arg(names.at(kind)), *window);
        }
    }

    void reportPreview()
    {
        m_rig->find<QTabWidget>("sstDetails")->setCurrentWidget(m_rig->find("tabUsageReport"));
        m_rig->find<QComboBox>("cmbReport_0")->setCurrentText(DesktopRig::HomeIsp);
        m_rig->find<QDateEdit>("dtpPrint_0")->setDate(QDate(2025, 4, 1));
        m_rig->find<QDateEdit>("dtpPrint_1")->setDate(QDate(2025, 9, 30));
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
            preview->resize(900, std::min(1150, QGuiApplication::primaryScreen()->geometry().height() - 40));
            preview->move(20, 20);
            seen = QTest::qWaitForWindowExposed(preview) && preview->pageWidget().isVisible();
            screenshot(QStringLiteral("report-preview-first.png"), *preview);
            QTest::keyClick(preview, Qt::Key_PageUp); // round to the last page
            seen = seen && preview->currentPage() > 1;
            screenshot(QStringLiteral("report-preview-last.png"), *preview);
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
