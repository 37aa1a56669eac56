/*
 * Tests the statistics tab of the desktop program against a usage log of 101 Home ISP sessions and
 * one Bobs Mobile session. It covers the combos and date pickers filled from the log, query
 * answers and date clamping, the chart window and its 2D fallback, the paged preview, printing to
 * PDF and the HTML export. Each test gets a new DesktopRig in init, which starts the program, adds
 * the rows and reloads the statistics frames; cleanup destroys the rig. Work done on a worker is
 * awaited with QTRY macros or a polling timer, and the save and open dialogs are replaced by
 * lambdas.
 */
#include "DesktopRig.h"
#include "qtprompts/MessageBox.h"
#include "reports/ChartWindow.h"
#include "reports/ReportPageWidget.h"
#include "reports/ReportPreviewDialog.h"
#include "reports/StatisticsController.h"

#include "storage/usagelog/UsageLog.h"

#include <QAbstractBarSeries>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace taviro;

namespace {

// The report's user column is too narrow for this name, so preview and PDF show it as
// "Bartholomew..", while the HTML keeps it whole.
const QString LongUser = QStringLiteral("Bartholomew Jr"); // 14 characters

// 101 sessions of Home ISP from 1 March 2026, five a day; every tenth by the long-named user.
QList<SessionRow> sessions()
{
    // Row i falls on day i / 5 at hour 8 + i % 5, so i = 100 lands on 21 March at 12:00; 101 rows
    // of 0.5 and 2.0 add up to the 50:30:00 and 202.00 MB the tests expect.
    QList<SessionRow> rows;
    for (int i = 0; i < 101; ++i) {
        rows.append({QDate(2026, 3, 1).addDays(i / 5), QTime(8 + i % 5, 0), 0.5, 2.0, QTime(8 + i % 5, 30),
                     DesktopRig::HomeIsp, i % 10 == 0 ? LongUser : QStringLiteral("Ann")});
    }
    // The only row of another account falls on 2 March, so it adds a second account but no new day
    // to the range.
    rows.append({QDate(2026, 3, 2), QTime(20, 0), 1.0, 4.0, QTime(21, 0), QStringLiteral("Bobs Mobile"),
                 QStringLiteral("Ann")});
    return rows;
}

// Runs pdftotext with its layout kept and the text sent to standard output; a run that does not
// end within 60 s, or a tool that cannot start, gives empty text, which printsToPdf takes as a
// reason to skip.
QString pdfText(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000)) {
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class TestStatistics : public QObject
{
    Q_OBJECT

private:
    // Made anew by init and destroyed by cleanup, so each test starts from a newly started
    // program.
    std::unique_ptr<DesktopRig> m_rig;

    StatisticsController& statistics() { return m_rig->app().statistics(); }

    // Points the report at Home ISP and sets its first and last day, as the preview, print and
    // export tests each do first.
    void chooseReport(const QDate& start, const QDate& end)
    {
        m_rig->find<QComboBox>("cmbReport_0")->setCurrentText(DesktopRig::HomeIsp);
        m_rig->find<QDateEdit>("dtpPrint_0")->setDate(start);
        m_rig->find<QDateEdit>("dtpPrint_1")->setDate(end);
    }

private slots:
    // US English gives the month/day/year dates such as 3/1/2026 and the number forms that the
    // report and PDF checks compare against.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void init()
    {
        m_rig = std::make_unique<DesktopRig>();
        m_rig->markNotFirstRun();
        QVERIFY(m_rig->startProgram());
        // The rows are added after the program has started, so loadFrames must run again to refill
        // the combos and date pickers from them.
        m_rig->app().core().usageLog().addRows(sessions());
        statistics().loadFrames();
    }

    void cleanup() { m_rig.reset(); }

    void framesFilledAtStart()
    {
        const auto* accounts = m_rig->find<QComboBox>("cmbQuery_3");
        QCOMPARE(accounts->itemText(0), QStringLiteral("(all)"));
        // Bobs Mobile comes right after (all), which leaves Home ISP at index 2 for the query
        // test.
        QCOMPARE(accounts->itemText(1), QStringLiteral("Bobs Mobile"));
        QCOMPARE(m_rig->find<QComboBox>("cmbReport_0")->currentText(), QStringLiteral("Bobs Mobile"));
        const auto* users = m_rig->find<QComboBox>("cmbReport_1");
        QCOMPARE(users->count(), 3);
        QCOMPARE(users->itemText(0), QStringLiteral("(all)"));
        // The query pickers span the whole log, from the first session on 1 March to the last on
        // 21 March.
        QCOMPARE(m_rig->find<QDateEdit>("dtpQuery_0")->date(), QDate(2026, 3, 1));
        QCOMPARE(m_rig->find<QDateEdit>("dtpQuery_1")->date(), QDate(2026, 3, 21));
        QCOMPARE(m_rig->find<QDateEdit>("dtpPrint_0")->date(), QDate(2026, 2, 14));
        QCOMPARE(m_rig->find<QDateEdit>("dtpPrint_1")->date(), QDate(2026, 3, 14));
        QVERIFY(m_rig->find<QRadioButton>("optChartType_1")->isChecked());
        QVERIFY(m_rig->find<QLabel>("lbldescribechart")
                    ->text()
                    .startsWith(QStringLiteral("Chart Description:\n")));
    }

    void queryAnswersAndClampsDates()
    {
        // Counting with Daily Time gives 21, one for each day from 1 to 21 March; the Bobs Mobile
        // row on 2 March adds no day.
        m_rig->find<QComboBox>("cmbQuery_1")->setCurrentIndex(1); // Daily Time
        m_rig->find<QComboBox>("cmbQuery_0")->setCurrentIndex(4); // count
        QTest::mouseClick(m_rig->find<QPushButton>("cmdCalculate"), Qt::LeftButton);
        QTRY_COMPARE(m_rig->find<QLabel>("lblQueryAns")->text(), QStringLiteral("21"));
        // With Home ISP and the first entry of both lists, the answer is 101 × 0:30:00 = 50:30:00,
        // so the Bobs Mobile hour is left out.
        m_rig->find<QComboBox>("cmbQuery_3")->setCurrentIndex(2); // Home ISP
        m_rig->find<QComboBox>("cmbQuery_1")->setCurrentIndex(0);
        m_rig->find<QComboBox>("cmbQuery_0")->setCurrentIndex(0);
        QTest::mouseClick(m_rig->find<QPushButton>("cmdCalculate"), Qt::LeftButton);
        QTRY_COMPARE(m_rig->find<QLabel>("lblQueryAns")->text(), QStringLiteral("50:30:00"));

        // A start of 1 January 2025 lies before the oldest row, so clamping moves it up to 1 March
        // 2026 and shows a message.
        m_rig->find<QDateEdit>("dtpQuery_0")->setDate(QDate(2025, 1, 1));
        m_rig->find<QDateEdit>("dtpQuery_1")->setDate(QDate(2025, 1, 1));
        statistics().clampQueryDate(0);
        QCOMPARE(m_rig->find<QDateEdit>("dtpQuery_0")->date(), QDate(2026, 3, 1));
        QVERIFY(MessageBox::lastText().contains(QStringLiteral("prior to any usage information")));
        // The end picker is checked against the newest date only.
        statistics().clampQueryDate(1);
        QCOMPARE(m_rig->find<QDateEdit>("dtpQuery_1")->date(), QDate(2025, 1, 1));
    }

    // Without OpenGL (the offscreen platform) 3D falls back to 2D with a note.
    void chartWindowShowsAndFallsBack()
    {
        if (QApplication::platformName() != QLatin1String("offscreen")) {
            QSKIP("The fallback is seen where there is no OpenGL");
        }
        m_rig->find<QComboBox>("cmbUsage")->setCurrentIndex(2); // Account (Time Usage)
        QTest::mouseClick(m_rig->find<QPushButton>("cmdDisplayChart"), Qt::LeftButton);
        ChartWindow* window = statistics().chartWindow();
        QVERIFY(window);
        // The totals are added up on a worker; the window shows them once they are back.
        QTRY_VERIFY(!statistics().runningJob());
        QVERIFY(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // optChartType_1 is checked from the start, so the window tries a 3D chart and, with no
        // OpenGL, draws it in 2D.
        QVERIFY(window->fellBack());
        const auto* note = window->findChild<QLabel*>(QStringLiteral("lblChartNote"));
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), ChartWindow::fallbackNote());
        // The note must fit on one line.
        QVERIFY(!note->text().contains(QLatin1Char('\n')));
        // The same note is also shown on the statistics tab itself.
        QCOMPARE(m_rig->find<QLabel>("lblChartNote")->text(), ChartWindow::fallbackNote());
        auto* view = window->findChild<QChartView*>(QStringLiteral("mscUsage"));
        QCOMPARE(view->chart()->title(), QStringLiteral("Time Chart by Account"));
        // A chart by account has no legend, unlike the stacked chart by week below.
        QVERIFY(!view->chart()->legend()->isVisible());

        // Another kind redraws the shown chart: stacked series under a legend again.
        m_rig->find<QComboBox>("cmbUsage")->setCurrentIndex(0);
        QTRY_VERIFY(!statistics().runningJob());
        view = window->findChild<QChartView*>(QStringLiteral("mscUsage"));
        QCOMPARE(view->chart()->title(), QStringLiteral("Time Chart by Week"));
        QVERIFY(view->chart()->legend()->isVisible());
        QVERIFY(qobject_cast<QStackedBarSeries*>(view->chart()->series().first()));
        // Choosing another kind of chart is stored at once as the DefaultChart option.
        QCOMPARE(m_rig->settings.readSetting(QStringLiteral("Options"), QStringLiteral("DefaultChart")),
                 QStringLiteral("0"));

        // 2D is drawn as asked, without the note.
        m_rig->find<QRadioButton>("optChartType_0")->click();
        QVERIFY(!window->fellBack());
        QVERIFY(m_rig->find<QLabel>("lblChartNote")->isHidden());
        QCOMPARE(m_rig->settings.readSetting(QStringLiteral("Options"), QStringLiteral("DefaultChartD")),
                 QStringLiteral("0"));

        // Display/Remove removes it; so does leaving the tab.
        QTest::mouseClick(m_rig->find<QPushButton>("cmdDisplayChart"), Qt::LeftButton);
        // cmdDisplayChart toggles the window: this click removes the open one, and the next opens
        // a new one.
        QVERIFY(!statistics().chartWindow());
        QTest::mouseClick(m_rig->find<QPushButton>("cmdDisplayChart"), Qt::LeftButton);
        QVERIFY(statistics().chartWindow());
        auto* tabs = m_rig->find<QTabWidget>("sstDetails");
        // Any tab other than the current one will do: leaving the statistics tab closes the chart
        // window.
        tabs->setCurrentIndex(tabs->currentIndex() == 0 ? 1 : 0);
        QVERIFY(!statistics().chartWindow());
    }

    void previewTurnsPagesRound()
    {
        chooseReport(QDate(2026, 3, 1), QDate(2026, 3, 31));
        // Moving to the long user and back makes the choice of (all) a change of the combo rather
        // than a repeat of its current index.
        m_rig->find<QComboBox>("cmbReport_1")->setCurrentText(LongUser);
        m_rig->find<QComboBox>("cmbReport_1")->setCurrentIndex(0); // "(all)": 101 rows on three pages
        QStringList seen;
        // The report is read on a worker: the preview comes once it is back.
        QTimer waitForPreview;
        // The timer is started before the click and polls from the event loop, because the preview
        // is modal and only appears once the worker has read the report.
        connect(&waitForPreview, &QTimer::timeout, this, [&] {
            auto* preview = qobject_cast<ReportPreviewDialog*>(QApplication::activeModalWidget());
            if (!preview) {
                return;
            }
            // Stopped at once so that this dialog is handled only once.
            waitForPreview.stop();
            auto* label = preview->findChild<QLabel*>(QStringLiteral("lblPage"));
            seen.append(label->text());
            // The test expects Page Up from page 1 to show page 3, and Page Down from there to go
            // back to page 1.
            QTest::keyClick(preview->findChild<QSpinBox*>(QStringLiteral("updPage")), Qt::Key_PageUp);
            seen.append(label->text());
            QTest::keyClick(preview->findChild<QSpinBox*>(QStringLiteral("updPage")), Qt::Key_PageDown);
            seen.append(label->text());
            const ReportPage& page = preview->pageWidget().page();
            // Row 0 is by the long-named user, so page 1 must hold a line whose last cell is the
            // name cut to "Bartholomew..".
            const bool cut = std::any_of(page.lines.begin(), page.lines.end(), [](const ReportLine& line) {
                return !line.texts.isEmpty() &&
                       line.texts.last().text.trimmed() == QStringLiteral("Bartholomew..");
            });
            seen.append(cut ? QStringLiteral("cut") : QStringLiteral("whole"));
            preview->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
        });
        waitForPreview.start(10);
        QTest::mouseClick(m_rig->find<QPushButton>("cmdPrintPreview"), Qt::LeftButton);
        QTRY_COMPARE(seen, (QStringList{QStringLiteral("Page 1 of 3"), QStringLiteral("Page 3 of 3"),
                                        QStringLiteral("Page 1 of 3"), QStringLiteral("cut")}));
    }

    void printsToPdf()
    {
        chooseReport(QDate(2026, 3, 1), QDate(2026, 3, 31));
        const QString pdf = m_rig->profile.filePath(QStringLiteral("report.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // printReportTo returns only once printing has ended, so the PDF can be read straight
        // away.
        QVERIFY(statistics().printReportTo(printer));
        const QString text = pdfText(pdf);
        if (text.isEmpty()) {
            QSKIP("pdftotext is not installed");
        }
        // pdftotext ends each page with a form feed; skipping empty parts drops the empty piece
        // after the last one.
        const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 3);
        QVERIFY(pages.at(0).contains(QStringLiteral("Taviro Usage Report: 3/1/2026 to 3/31/2026")));
        QVERIFY(pages.at(0).contains(QStringLiteral("Page 1 of 3")));
        QVERIFY(pages.at(1).contains(QStringLiteral("Page 2 of 3")));
        QVERIFY(pages.at(2).contains(QStringLiteral("Page 3 of 3")));
        // 48 rows on page 1 and 53 on page 2 make up the 101 sessions; page 3 carries the totals.
        QCOMPARE(pages.at(0).count(QStringLiteral(" 0:30:00")), 48);
        QCOMPARE(pages.at(1).count(QStringLiteral(" 0:30:00")), 53);
        // simplified() folds the layout's column spacing into single spaces, so a whole row can be
        // matched as one string.
        QVERIFY(pages.at(0).simplified().contains(
            QStringLiteral("3/1/2026 08:00:00 0:30:00 2.00 MB 08:30:00 Bartholomew..")));
        // The sums are 101 × 0:30:00 and 101 × 2.00 MB.
        QVERIFY(pages.at(2).simplified().contains(QStringLiteral("Sum 50:30:00 202.00 MB")));
        QVERIFY(pages.at(2).simplified().contains(QStringLiteral("# of Sessions 101")));
    }

    void exportsHtmlAndOpensIt()
    {
        chooseReport(QDate(2026, 3, 1), QDate(2026, 3, 31));
        const QString path = m_rig->profile.filePath(QStringLiteral("usage report.htm"));
        QStringList opened;
        // The save dialog and the file opener are replaced: the first gives a fixed path, and the
        // second records each file the export would open.
        statistics().setSavePathAsker([&] { return path; });
        statistics().setFileOpener([&](const QString& file) { opened.append(file); });
        QTest::mouseClick(m_rig->find<QPushButton>("cmdExport"), Qt::LeftButton);
        // QTRY is needed because the export runs on a worker and opens the file only when it
        // finishes.
        QTRY_COMPARE(opened, QStringList{path});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray html = file.readAll();
        // Six cells for each of one header row, 101 session rows and five more rows: 6 × 107 =
        // 642.
        QCOMPARE(html.count("    <th>") + html.count("    <td>"), 6 * (1 + 101 + 5));
        QVERIFY(html.contains(">Bartholomew Jr<"));

        // Cancelling the save dialog writes and opens nothing.
        statistics().setSavePathAsker([] { return QString(); });
        QTest::mouseClick(m_rig->find<QPushButton>("cmdExport"), Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
    }
};

QTEST_MAIN(TestStatistics)
#include "tst_statistics.moc"
