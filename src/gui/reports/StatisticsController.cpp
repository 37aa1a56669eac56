#include "reports/StatisticsController.h"

#include "main/MainWindow.h"
#include "reports/ChartWindow.h"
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

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGroupBox>
#include <QLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

#include <optional>
#include <stdexcept>

namespace taviro {

namespace {

// The frames go into the group boxes the main window keeps for them.
void placeIn(MainWindow& window, const char* frameName, QWidget* content)
{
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
    delete m_chartWindow.data();
}

ChartWindow* StatisticsController::chartWindow() const
{
    return m_chartWindow && m_chartWindow->isVisible() ? m_chartWindow.data() : nullptr;
}

void StatisticsController::loadFrames()
{
    refreshAccounts();
    const QDate today = m_clock.now().date();
    m_report->setRange(today.addMonths(-1), today);
    m_query->setChoices(m_defaults.queryCalculation(), m_defaults.queryField());
    m_chart->setIn3D(m_defaults.chartIn3D());
    m_chart->setKind(m_defaults.chartKind());
    fillUsageFilters();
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
                              m_query->setAccounts(accounts);
                              m_report->setAccounts(accounts);
                          });
    return accounts;
}

void StatisticsController::fillUsageFilters()
{
    m_core.errors().guard(QStringLiteral("FillUsageFilters"), tr("Taviro cannot read the usage database."),
                          false, [this] {
                              const auto [oldest, newest] = m_core.usageLog().dateSpan();
                              if (newest.isValid()) {
                                  m_query->setDate(1, newest);
                                  m_query->setDate(0, oldest);
                              }
                              QStringList users = m_core.usageLog().userNames();
                              users.removeAll(QString());
                              m_query->setUsers(users);
                              m_report->setUsers(users);
                          });
}

void StatisticsController::calculate()
{
    m_query->setAnswer(QStringLiteral("0"));
    m_core.errors().guard(
        QStringLiteral("CalcQuery"), tr("The query could not be completed - is the Database functioning?"),
        false,
        [this] { m_query->setAnswer(UsageQuery::calculate(m_core.usageLog(), m_query->request()).text); });
}

void StatisticsController::clampQueryDate(int index)
{
    std::pair<QDate, QDate> span;
    try {
        span = m_core.usageLog().dateSpan();
    } catch (...) {
        return;
    }
    if (!span.second.isValid()) {
        return;
    }
    const QDate chosen = m_query->date(index);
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
    if (chartWindow()) {
        drawChart();
    }
    m_defaults.setChartKind(index);
    m_chart->setDescription(UsageChart::description(static_cast<ChartKind>(index)));
}

void StatisticsController::chooseChartType(bool in3D)
{
    m_defaults.setChartIn3D(in3D);
    if (m_chartWindow) {
        m_chartWindow->setIn3D(in3D);
        m_chart->setNote(m_chartWindow->note());
    }
}

void StatisticsController::toggleChart()
{
    if (m_chart->kind() < 0) {
        m_core.prompts().inform(
            tr("You must choose the information to be displayed in the chart first, please try again!"));
        m_chart->focusKinds();
        return;
    }
    if (chartWindow()) {
        removeChart();
        return;
    }
    m_chartWindow = new ChartWindow(&m_window);
    connect(m_chartWindow, &ChartWindow::closed, this, [this] { removeChart(); });
    const QRect main = m_window.frameGeometry();
    m_chartWindow->move(main.left() + main.width() / 2, main.top());
    m_chartWindow->show();
    m_chartWindow->raise();
    drawChart();
}

void StatisticsController::removeChart()
{
    if (m_chartWindow) {
        m_chartWindow->hide();
        m_chartWindow->deleteLater();
        m_chartWindow.clear();
    }
    m_chart->setNote(QString());
}

void StatisticsController::drawChart()
{
    m_core.errors().guard(QStringLiteral("DrawChart"),
                          tr("Taviro cannot display your chosen Usage Statistics.  Please select a different "
                             "statistics option."),
                          false, [this] {
                              const ChartGrid grid = UsageChart::build(
                                  m_core.usageLog(), static_cast<ChartKind>(m_chart->kind()));
                              m_chartWindow->setIn3D(m_chart->in3D());
                              m_chartWindow->showGrid(grid);
                              m_chart->setNote(m_chartWindow->note());
                          });
}

void StatisticsController::previewReport()
{
    std::optional<UsageReport> report;
    if (!m_core.errors().guard(QStringLiteral("PrintPreview"),
                               tr("Taviro cannot print preview your report at this time."), false,
                               [&] { report.emplace(m_core.usageLog(), m_report->request()); })) {
        return;
    }
    // Told from within the page's catch: the rethrow hands the failure to the reporter.
    ReportPreviewDialog preview(
        *report,
        [this] {
            m_core.errors().guard(QStringLiteral("showReport"), tr("Taviro cannot display the preview page."),
                                  false, [] { throw; });
        },
        &m_window);
    preview.setObjectName(QStringLiteral("frmReport"));
    connect(&preview, &ReportPreviewDialog::printRequested, this, &StatisticsController::printReport);
    preview.exec();
}

void StatisticsController::printReport()
{
    std::optional<UsageReport> report;
    if (!m_core.errors().guard(QStringLiteral("printButton"),
                               tr("Taviro cannot print your report at this time."), false,
                               [&] { report.emplace(m_core.usageLog(), m_report->request()); })) {
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, QApplication::activeWindow() ? QApplication::activeWindow() : &m_window);
    dialog.setObjectName(QStringLiteral("dlgPrintReport"));
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    try {
        ReportPrinter::print(*report, printer);
    } catch (...) {
        // A failure while printing ends the run after the pages already printed.
    }
}

bool StatisticsController::printReportTo(QPrinter& printer)
{
    try {
        const UsageReport report(m_core.usageLog(), m_report->request());
        return ReportPrinter::print(report, printer);
    } catch (...) {
        return false;
    }
}

void StatisticsController::exportReport()
{
    const QString path = m_askSavePath ? m_askSavePath() : askSavePath();
    if (path.isEmpty()) {
        return;
    }
    const ReportRequest request = m_report->request();
    const bool written = m_core.errors().guard(
        QStringLiteral("exportReport"), tr("Taviro cannot export your report at this time."), false, [&] {
            const QString failure = ReportHtml::exportTo(m_core.usageLog(), request, path);
            if (!failure.isEmpty()) {
                throw std::runtime_error(failure.toStdString());
            }
        });
    if (written) {
        m_openFile(path);
    }
}

QString StatisticsController::askSavePath()
{
    QFileDialog dialog(&m_window, tr("Save an Taviro Usage Report"));
    dialog.setObjectName(QStringLiteral("dlgSave"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({tr("HTML Documents (*.htm *.html)"), tr("All Files (*)")});
    dialog.setDefaultSuffix(QStringLiteral("htm"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

} // namespace taviro
