/*
 * Runs the statistics tab of the main window. It places the query, chart and report frames in the
 * window's group boxes, fills them from the settings, the account list and the usage log, and
 * answers their requests. Each read of the log runs in a StatisticsJob that is given the log's
 * path and key. startJob keeps one job for each slot (load, query, chart, report), deletes any job
 * still in that slot, and runs a done callback when the job finishes. Preview, print and export
 * share the report slot and do nothing while it is busy.
 */
#include "reports/StatisticsController.h"

#include "main/MainWindow.h"
#include "reports/ChartWindow.h"
#include "reports/JobProgress.h"
#include "reports/ReportPreviewDialog.h"
#include "reports/ReportPrinter.h"
#include "reports/UsageChartFrame.h"
#include "reports/UsageQueryFrame.h"
#include "reports/UsageReportFrame.h"

#include "app/Application.h"
#include "base/Clock.h"
#include "base/NameTexts.h"
#include "net/ConnectionLayer.h"
#include "prompts/Prompts.h"
#include "reports/ReportHtml.h"
#include "reports/UsageChart.h"
#include "reports/UsageQuery.h"
#include "reports/UsageReport.h"

#include "storage/usagelog/UsageLog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryFile>
#include <QUrl>

#include <cstdio>
#include <optional>
#include <stdexcept>

namespace taviro {

namespace {

// The frames go into the group boxes the main window keeps for them.
void placeIn(MainWindow& window, const char* frameName, QWidget* content)
{
    // The group box is found by its object name; the assert checks only in debug builds that the
    // box exists and has a layout.
    auto* frame = window.findChild<QGroupBox*>(QLatin1StringView(frameName));
    Q_ASSERT(frame && frame->layout());
    frame->layout()->addWidget(content);
}

} // namespace

StatisticsController::StatisticsController(MainWindow& window, Application& core, const Clock& clock,
                                           QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_core(core)
    , m_clock(clock)
    , m_defaults(core.settings())
    , m_query(new UsageQueryFrame)
    , m_chart(new UsageChartFrame)
    , m_report(new UsageReportFrame)
    , m_openFile([](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); })
{
    placeIn(window, "fmeChart_0", m_chart);
    placeIn(window, "fmeChart_2", m_query);
    placeIn(window, "fmePrintReport", m_report);

    connect(m_query, &UsageQueryFrame::calculateRequested, this, &StatisticsController::calculate);
    connect(m_query, &UsageQueryFrame::dateLeft, this, &StatisticsController::clampQueryDate);
    connect(m_query, &UsageQueryFrame::calculationChosen, this, [this](int index) {
        // A choice is stored as a default only while the window is visible, so choices set while
        // it is hidden, as by loadFrames, leave the settings alone.
        if (m_window.isVisible()) {
            m_defaults.setQueryCalculation(index);
        }
    });
    connect(m_query, &UsageQueryFrame::fieldChosen, this, [this](int index) {
        if (m_window.isVisible()) {
            m_defaults.setQueryField(index);
        }
    });
    connect(m_chart, &UsageChartFrame::kindChosen, this, &StatisticsController::chooseChartKind);
    connect(m_chart, &UsageChartFrame::chartTypeChosen, this, &StatisticsController::chooseChartType);
    connect(m_chart, &UsageChartFrame::displayRequested, this, &StatisticsController::toggleChart);
    connect(m_report, &UsageReportFrame::previewRequested, this, &StatisticsController::previewReport);
    connect(m_report, &UsageReportFrame::printRequested, this, &StatisticsController::printReport);
    connect(m_report, &UsageReportFrame::exportRequested, this, &StatisticsController::exportReport);
    // Leaving the tab removes the chart window.
    connect(&m_window, &MainWindow::currentTabChanged, this, [this] { removeChart(); });
}

StatisticsController::~StatisticsController()
{
    // The chart window's parent is the main window, so it is deleted here in case the controller
    // goes first; if the window is already gone, the QPointer is null and this does nothing.
    delete m_chartWindow.data();
}

ChartWindow* StatisticsController::chartWindow() const
{
    // Only a chart window that is shown counts; a hidden one gives null.
    return m_chartWindow && m_chartWindow->isVisible() ? m_chartWindow.data() : nullptr;
}

void StatisticsController::loadFrames()
{
    refreshAccounts();
    const QDate today = m_clock.now().date();
    // By default the report covers the month up to today, as the injected clock reads it.
    m_report->setRange(today.addMonths(-1), today);
    m_query->setChoices(m_defaults.queryCalculation(), m_defaults.queryField());
    m_chart->setIn3D(m_defaults.chartIn3D());
    m_chart->setKind(m_defaults.chartKind());
    fillUsageFilters();
}

void StatisticsController::loadFramesOnceRead()
{
    // The work does nothing itself, and the empty label means no progress window. The job's ending
    // prints any failure to stderr and then loads the frames.
    startJob(
        m_loadJob, QString(), false, [](const UsageLog&, StatisticsJob&) {},
        [this](StatisticsJob& job) {
            // The lists of accounts are filled all the same; the log's own lists stay empty.
            if (job.failure()) {
                try {
                    std::rethrow_exception(job.failure());
                } catch (const std::exception& error) {
                    std::fprintf(stderr, "Taviro: the usage log for the statistics cannot be read: %s\n",
                                 error.what());
                }
            }
            loadFrames();
        });
}

QStringList StatisticsController::refreshAccounts()
{
    QStringList accounts;
    m_core.errors().guard(QStringLiteral("ListDialUpEntries"), tr("Taviro cannot list your accounts."), false,
                          [this, &accounts] {
                              for (const QString& entry : m_core.connection().listEntries()) {
                                  accounts.append(stripApostrophes(entry));
                              }
                              accounts.sort(Qt::CaseInsensitive);
                              // The frames are set only after the whole list is built and sorted,
                              // so a failure while listing leaves their accounts as they were.
                              m_query->setAccounts(accounts);
                              m_report->setAccounts(accounts);
                          });
    return accounts;
}

void StatisticsController::fillUsageFilters()
{
    // No log (not yet checked, or closed by an exit that came meanwhile): nothing to fill from.
    if (!m_core.usageLog().isOpen()) {
        return;
    }
    m_core.errors().guard(QStringLiteral("FillUsageFilters"), tr("Taviro cannot read the usage database."),
                          false, [this] {
                              const auto [oldest, newest] = m_core.usageLog().dateSpan();
                              // An invalid newest date means there is no span, and the date
                              // pickers keep their values.
                              if (newest.isValid()) {
                                  m_query->setDate(1, newest);
                                  m_query->setDate(0, oldest);
                              }
                              QStringList users = m_core.usageLog().userNames();
                              // An entry with no user name is not offered as a choice.
                              users.removeAll(QString());
                              m_query->setUsers(users);
                              m_report->setUsers(users);
                          });
}

void StatisticsController::calculate()
{
    m_query->setAnswer(QStringLiteral("0"));
    auto answer = std::make_shared<QueryAnswer>();
    // The request is copied into the work now, so changes to the query while the job runs do not
    // affect it; a new Calculate replaces this job.
    startJob(
        m_queryJob, tr("Working out the query..."), false,
        [answer, request = m_query->request()](const UsageLog& log, StatisticsJob&) {
            *answer = UsageQuery::calculate(log, request);
        },
        [this, answer](StatisticsJob& job) {
            if (succeeded(job, QStringLiteral("CalcQuery"),
                          tr("The query could not be completed - is the Database functioning?"))) {
                m_query->setAnswer(answer->text);
            }
        });
}

void StatisticsController::clampQueryDate(int index)
{
    std::pair<QDate, QDate> span;
    try {
        span = m_core.usageLog().dateSpan();
    } catch (...) {
        // If the log cannot be read, the chosen date is left alone.
        return;
    }
    if (!span.second.isValid()) {
        return;
    }
    const QDate chosen = m_query->date(index);
    // Index 0 is the start date and index 1 the end date. Only a start earlier than the oldest
    // record, or an end later than the newest, is moved to that record's date.
    if (index == 0 && chosen < span.first) {
        m_core.prompts().inform(
            tr("The date you have selected is prior to any usage information in the database.  The Date has "
               "been changed to when the oldest information in the database was logged."));
        m_query->setDate(0, span.first);
        m_query->focusDate(0);
    } else if (index == 1 && chosen > span.second) {
        m_core.prompts().inform(
            tr("The date you have selected is more recent than any usage information in the database.  The "
               "Date has been changed to when the most recent information in the database was logged."));
        m_query->setDate(1, span.second);
        m_query->focusDate(1);
    }
}

void StatisticsController::chooseChartKind(int index)
{
    // An open chart is redrawn for the new kind; drawChart reads the kind from the frame, not from
    // this index.
    if (chartWindow()) {
        drawChart();
    }
    m_defaults.setChartKind(index);
    m_chart->setDescription(UsageChart::description(static_cast<ChartKind>(index)));
}

void StatisticsController::chooseChartType(bool in3D)
{
    m_defaults.setChartIn3D(in3D);
    // This uses the pointer rather than chartWindow(), so a hidden chart window is switched as
    // well.
    if (m_chartWindow) {
        m_chartWindow->setIn3D(in3D);
        m_chart->setNote(m_chartWindow->note());
    }
}

void StatisticsController::toggleChart()
{
    // A negative kind means the frame has no kind chosen.
    if (m_chart->kind() < 0) {
        m_core.prompts().inform(
            tr("You must choose the information to be displayed in the chart first, please try again!"));
        m_chart->focusKinds();
        return;
    }
    // The button toggles: a chart that is shown is removed, and otherwise a new window is made.
    if (chartWindow()) {
        removeChart();
        return;
    }
    // Its closed signal removes it the same way leaving the tab does.
    m_chartWindow = new ChartWindow(&m_window);
    connect(m_chartWindow, &ChartWindow::closed, this, [this] { removeChart(); });
    const QRect main = m_window.frameGeometry();
    // The chart's left edge goes to the main window's horizontal middle, level with its top: a
    // main window at x 100 that is 800 wide puts the chart at x 500.
    m_chartWindow->move(main.left() + main.width() / 2, main.top());
    m_chartWindow->show();
    m_chartWindow->raise();
    // The window is shown empty, and drawChart fills it when the job ends.
    drawChart();
}

void StatisticsController::removeChart()
{
    if (m_chartWindow) {
        m_chartWindow->hide();
        // The window is hidden at once and deleted later, because removeChart can run from the
        // chart window's own closed signal.
        m_chartWindow->deleteLater();
        // Clearing the pointer now means chartWindow() and a pending chart job's ending see no
        // window even before it is deleted.
        m_chartWindow.clear();
    }
    m_chart->setNote(QString());
}

void StatisticsController::drawChart()
{
    // The work and the ending share the grid, and the kind is taken now, so a later choice does
    // not change this run.
    auto grid = std::make_shared<ChartGrid>();
    startJob(
        m_chartJob, tr("Adding up the chart..."), false,
        [grid, kind = static_cast<ChartKind>(m_chart->kind())](const UsageLog& log, StatisticsJob&) {
            *grid = UsageChart::build(log, kind);
        },
        [this, grid](StatisticsJob& job) {
            // If the chart window was removed while the job ran, the result is dropped.
            if (!m_chartWindow ||
                !succeeded(
                    job, QStringLiteral("DrawChart"),
                    tr("Taviro cannot display your chosen Usage Statistics.  Please select a different "
                       "statistics option."))) {
                return;
            }
            // Showing the grid can fail on its own, so it has a separate guard with the same
            // message.
            m_core.errors().guard(QStringLiteral("DrawChart"),
                                  tr("Taviro cannot display your chosen Usage Statistics.  Please select a "
                                     "different statistics option."),
                                  false, [&] {
                                      // 3D is set again from the frame before drawing, so the
                                      // window follows the current choice.
                                      m_chartWindow->setIn3D(m_chart->in3D());
                                      m_chartWindow->showGrid(*grid);
                                      m_chart->setNote(m_chartWindow->note());
                                  });
        });
}

void StatisticsController::previewReport()
{
    // Only one report job runs at a time: preview, print and export all use the same slot.
    if (m_reportJob) {
        return;
    }
    // The report is built in the worker, so it starts empty and is read only after the job has
    // succeeded.
    auto report = std::make_shared<std::optional<UsageReport>>();
    startJob(
        m_reportJob, tr("Reading the report..."), false,
        [report, request = m_report->request()](const UsageLog& log, StatisticsJob&) {
            report->emplace(log, request);
        },
        [this, report](StatisticsJob& job) {
            if (!succeeded(job, QStringLiteral("PrintPreview"),
                           tr("Taviro cannot print preview your report at this time."))) {
                return;
            }
            // Made on the worker's connection; each page the preview turns to is one short read
            // by its key through the window's.
            const UsageReport shown = (*report)->readingFrom(m_core.usageLog());
            // Told from within the page's catch: the rethrow hands the failure to the reporter.
            ReportPreviewDialog preview(
                shown,
                [this] {
                    m_core.errors().guard(QStringLiteral("showReport"),
                                          tr("Taviro cannot display the preview page."), false,
                                          [] { throw; });
                },
                &m_window);
            preview.setObjectName(QStringLiteral("frmReport"));
            // startJob clears m_reportJob before this ending runs, so printing from the preview is
            // not refused.
            connect(&preview, &ReportPreviewDialog::printRequested, this, &StatisticsController::printReport);
            // shown is a local that outlives this modal dialog, which keeps a reference to it.
            preview.exec();
        });
}

void StatisticsController::printReport()
{
    if (m_reportJob) {
        return;
    }
    // The worker and the ending share the printer through this pointer, which keeps it alive until
    // both are done.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(),
                        QApplication::activeWindow() ? QApplication::activeWindow() : &m_window);
    dialog.setObjectName(QStringLiteral("dlgPrintReport"));
    // The whole report is always printed, so selection and page ranges are not offered.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // A failure while printing ends the run after the pages already printed.
    startPrinting(printer, [](bool) {});
}

bool StatisticsController::printReportTo(QPrinter& printer)
{
    if (m_reportJob) {
        // While a report job is busy, nothing is printed and the result is false.
        return false;
    }
    // The caller's printer, borrowed until the wait below ends.
    const std::shared_ptr<QPrinter> borrowed(&printer, [](QPrinter*) {});
    bool printed = false;
    QEventLoop wait;
    // printed is captured by reference, which is valid only because the loop below blocks until
    // the job is destroyed; that happens after its ending has set the value.
    StatisticsJob* job = startPrinting(borrowed, [&](bool done) { printed = done; });
    connect(job, &QObject::destroyed, &wait, &QEventLoop::quit);
    wait.exec();
    return printed;
}

StatisticsJob* StatisticsController::startPrinting(const std::shared_ptr<QPrinter>& printer,
                                                   std::function<void(bool)> done)
{
    // A PDF appears under its name only once every page is in it.
    const QString target =
        printer->outputFormat() == QPrinter::PdfFormat ? printer->outputFileName() : QString();
    QString partial;
    if (!target.isEmpty()) {
        // The temporary file gets the target's name plus six random characters, in the same
        // folder, so the later rename stays on the same file system.
        QTemporaryFile reserved(target + QStringLiteral(".XXXXXX"));
        reserved.setAutoRemove(false);
        // If the file cannot be opened, the printer keeps writing straight to the target.
        if (reserved.open()) {
            partial = reserved.fileName();
            printer->setOutputFileName(partial);
        }
    }
    auto printed = std::make_shared<bool>(false);
    return startJob(
        m_reportJob, tr("Printing the report..."), true,
        [printer, printed, target, partial, request = m_report->request()](const UsageLog& log,
                                                                           StatisticsJob& job) {
            bool whole = false;
            try {
                const UsageReport report(log, request);
                // Progress is given by page, and Cancel makes the callback return false, which
                // stops the run after the current page.
                whole = ReportPrinter::print(report, *printer, [&](qint64 page) {
                    job.advance(page, report.pageCount());
                    return !job.isCancelled();
                });
            } catch (...) {
                // A failure to read the report deletes the partial PDF and passes the exception on
                // to the job.
                if (!partial.isEmpty()) {
                    QFile::remove(partial);
                }
                throw;
            }
            if (!partial.isEmpty()) {
                // The partial file takes the target's name only after every page has printed. If
                // the run was stopped or the rename fails, the partial file is deleted and the
                // target is left as it was.
                whole = whole && std::rename(QFile::encodeName(partial).constData(),
                                             QFile::encodeName(target).constData()) == 0;
                if (!whole) {
                    QFile::remove(partial);
                }
            }
            *printed = whole;
        },
        [printer, printed, target, done = std::move(done)](StatisticsJob& job) {
            if (!target.isEmpty()) {
                // The printer gets its real file name back, because a caller's borrowed printer
                // outlives the run.
                printer->setOutputFileName(target);
            }
            // Success needs both a completed job and a print that finished whole.
            done(job.completed() && *printed);
        });
}

void StatisticsController::exportReport()
{
    if (m_reportJob) {
        return;
    }
    // When m_askSavePath is set, it is asked instead of the file dialog.
    const QString path = m_askSavePath ? m_askSavePath() : askSavePath();
    if (path.isEmpty()) {
        return;
    }
    startJob(
        m_reportJob, tr("Exporting the report..."), true,
        [path, request = m_report->request()](const UsageLog& log, StatisticsJob& job) {
            // The row count comes first, so progress can be given as rows written out of all rows.
            const qint64 rows = log.reportRowCount(request.filter());
            const QString failure =
                ReportHtml::exportTo(log, request, path, [&](qint64 written) { job.advance(written, rows); });
            if (!failure.isEmpty()) {
                // exportTo reports a failure as text, and throwing it makes it the job's failure,
                // which succeeded then reports.
                throw std::runtime_error(failure.toStdString());
            }
        },
        [this, path](StatisticsJob& job) {
            if (succeeded(job, QStringLiteral("exportReport"),
                          tr("Taviro cannot export your report at this time."))) {
                // m_openFile opens the file with the desktop's default handler unless it has been
                // replaced.
                m_openFile(path);
            }
        });
}

StatisticsJob* StatisticsController::runningJob() const
{
    // The report job is checked first, then the chart job, then the query job; the load job is not
    // counted.
    for (const QPointer<StatisticsJob>& job : {m_reportJob, m_chartJob, m_queryJob}) {
        if (job) {
            return job.data();
        }
    }
    return nullptr;
}

StatisticsJob* StatisticsController::startJob(QPointer<StatisticsJob>& slot, const QString& label,
                                              bool measured, StatisticsJob::Work work,
                                              std::function<void(StatisticsJob&)> done)
{
    // A newer question replaces the one still being worked out.
    delete slot.data();
    // The job gets the log's path and key rather than the open log, and the controller is its
    // parent.
    auto* job = new StatisticsJob(m_core.usageLog().path(), m_core.usageLog().key(), std::move(work), this);
    slot = job;
    job->setPreparation(m_preparation);
    QPointer<JobProgress> progress;
    // An empty label, as in loadFramesOnceRead, means no progress window.
    if (!label.isEmpty()) {
        progress = new JobProgress(*job, label, measured, &m_window);
    }
    // Queued from the worker to the job itself, so a job deleted first never runs its ending.
    connect(job, &StatisticsJob::finished, job, [this, job, &slot, progress, done = std::move(done)] {
        if (progress) {
            progress->hide();
            progress->deleteLater();
        }
        // The slot is cleared before done runs, so done can start a new job in the same slot.
        slot.clear();
        // The job is deleted only after done returns, because done reads it.
        job->deleteLater();
        done(*job);
    });
    // If the job is deleted before it finishes, for example when a newer one replaces it, its
    // progress window goes too.
    connect(job, &QObject::destroyed, this, [progress] {
        if (progress) {
            progress->deleteLater();
        }
    });
    job->start();
    return job;
}

bool StatisticsController::succeeded(const StatisticsJob& job, const QString& source, const QString& message)
{
    if (const std::exception_ptr failure = job.failure()) {
        // A failure is rethrown inside the guard, which reports it and returns the result; when
        // there is no failure, the job's completed flag decides.
        return m_core.errors().guard(source, message, false, [&] { std::rethrow_exception(failure); });
    }
    return job.completed();
}

QString StatisticsController::askSavePath()
{
    QFileDialog dialog(&m_window, tr("Save an Taviro Usage Report"));
    dialog.setObjectName(QStringLiteral("dlgSave"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({tr("HTML Documents (*.htm *.html)"), tr("All Files (*)")});
    dialog.setDefaultSuffix(QStringLiteral("htm"));
    // A cancelled dialog or no chosen file gives an empty path, and exportReport then does
    // nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

} // namespace taviro
