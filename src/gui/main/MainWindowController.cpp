/*
 * Connects the running core to the main window: each figure, cost, online and log-state signal of
 * the core is answered by reading the current text from the core and handing it to one of the
 * window's setters, and the window's requests are passed on to ConnectCommands. The history list
 * is a HistoryModel fed by the usage log, seen by the view through the RunningRowFont proxy, with
 * its running row taken from the recorder. The constructor binds everything, but loadWindow must
 * be called afterwards to fill the window's starting state. Choosing the starting account waits
 * for the log's check; showLogCheck retries it whenever that state changes.
 */
#include "main/MainWindowController.h"

#include "session/SessionRecorder.h"

#include "main/MainWindow.h"
#include "main/SharedFigureRows.h"
#include "main/UsagePlanRows.h"

#include "app/Application.h"
#include "app/StartupSequence.h"
#include "base/DateTexts.h"
#include "base/FigureTexts.h"
#include "net/ConnectionLayer.h"
#include "session/Monitor.h"

#include <QHeaderView>
#include <QTableView>
#include <QTextStream>

namespace taviro {

namespace {

// The four periods that chooseAccount redraws; each is cast to int to pick a row of the window's
// usage frame.
constexpr std::array<UsagePeriod, 4> Periods{UsagePeriod::Session, UsagePeriod::Daily, UsagePeriod::Monthly,
                                             UsagePeriod::Total};

// Any kind other than Time is shown in the data column.
MainWindow::FigureKind currentFigureOf(UsageKind kind)
{
    return kind == UsageKind::Time ? MainWindow::FigureKind::CurrentTime
                                   : MainWindow::FigureKind::CurrentData;
}

} // namespace

// The history model gets a callback rather than a row: it asks the recorder for its running row
// each time it is called, holding the recorder by reference.
MainWindowController::MainWindowController(MainWindow& window, Application& core, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_core(core)
    , m_viewDefaults(core.settings())
    , m_commands(core.monitor(), core.connection(), core.recorder(), core.totals(), core.totalsRefresh(),
                 core.hooks(), core.prompts(), core.errors())
    , m_history(core.usageLog(), [&recorder = core.recorder()] { return recorder.runningRow(); })
{
    bindPanel();
    // Both row helpers are parented to the controller, so Qt deletes them with it; no pointer to
    // them is kept.
    new UsagePlanRows(window, core.totals().plans(), this);
    new SharedFigureRows(window, core.sharedFigures(), this);
    bindCommands();
    bindHistory();
}

void MainWindowController::loadWindow()
{
    // One startup message serves both guarded steps here, listing the entries and filling the
    // history.
    const QString message = StartupSequence::startupErrorMessage();
    m_core.errors().guard(QStringLiteral("ListDialUpEntries"), message, true, [this] {
        // The list is kept because chooseStartingAccount picks from it; if listing fails it stays
        // as it was, empty on the first load.
        m_entries = m_core.connection().listEntries();
        m_window.setAccounts(m_entries);
    });
    m_window.setUsersEnabled(m_core.supervision().usersEnabled());
    m_window.setActiveUser(m_core.supervision().currentUser());
    // The users' controller sets "User...", the database menu's "DBase".
    m_window.setCommandEnabled(MainWindow::Command::Options, true);
    // The state at start is shown directly; later changes arrive through onlineChanged, bound in
    // bindPanel.
    showOnline(m_core.monitor().isOnline());
    m_window.setNotRecording(m_core.notRecordingReason());
    showLogWork();
    fillHistory(message);
    sizeHistoryColumns();
    m_window.setDetailShown(m_viewDefaults.detailShown());
    // Last, because it needs m_entries and the log's check state set up above.
    chooseStartingAccount();
}

void MainWindowController::chooseStartingAccount()
{
    // While online the panel shows the active connection's account, and chooseAccount would refuse
    // anyway.
    if (m_core.monitor().isOnline()) {
        return;
    }
    const QString entry = m_viewDefaults.startingEntry(m_entries);
    if (!entry.isEmpty()) {
        m_window.setChosenEntry(entry);
        // Its figures come from the log: once it has been checked.
        if (!m_core.isCheckingLog()) {
            chooseAccount(entry);
        }
    }
}

void MainWindowController::showLogCheck()
{
    m_window.setNotRecording(m_core.notRecordingReason());
    showLogWork();
    // Runs on every logCheckChanged; the starting account is chosen only once the check is over
    // and the log is open, so while the log cannot be opened its figures stay unread.
    if (!m_core.isCheckingLog() && m_core.usageLog().isOpen()) {
        chooseStartingAccount();
    }
}

void MainWindowController::showLogWork()
{
    // The detail texts start in lower case because the window shows them after the headline, as
    // its reason.
    switch (m_core.logWork()) {
    case Application::LogWork::None:
        m_window.setLogWork({});
        break;
    case Application::LogWork::Checking:
        m_window.setLogWork(MainWindow::logBeingCheckedText(),
                            tr("the last run did not close it, or another program changed it. "
                               "Recording starts once every page has been read."));
        break;
    case Application::LogWork::Repairing:
        m_window.setLogWork(MainWindow::logBeingRepairedText(),
                            tr("it is damaged. Its backup and every row that can still be read "
                               "make a new log; recording starts once it is in place."));
        break;
    case Application::LogWork::BackingUp:
        m_window.setLogWork(MainWindow::logBeingBackedUpText(),
                            tr("the session the last run left open has been entered. Recording "
                               "starts once the backup has been made."));
        break;
    }
}

void MainWindowController::bindPanel()
{
    UsageFigures& figures = m_core.figures();
    connect(&figures, &UsageFigures::figureChanged, this, &MainWindowController::showFigure);
    connect(&figures, &UsageFigures::userFigureChanged, this, &MainWindowController::showUserFigures);
    connect(&m_core.remaining(), &RemainingFigures::changed, this, &MainWindowController::showRemaining);
    connect(&m_core.costs(), &CostFigures::changed, this, &MainWindowController::showCosts);
    connect(&m_core.monitor(), &Monitor::onlineChanged, this, &MainWindowController::showOnline);
    connect(&m_core.monitor(), &Monitor::currentUserChanged, &m_window, &MainWindow::setActiveUser);
    connect(&m_core, &Application::logCheckChanged, this, &MainWindowController::showLogCheck);
    connect(&m_window, &MainWindow::detailToggled, this,
            [this](bool shown) { m_viewDefaults.setDetailShown(shown); });
}

void MainWindowController::bindCommands()
{
    ConnectionLayer& connection = m_core.connection();
    connect(&m_window, &MainWindow::accountChosen, this, &MainWindowController::chooseAccount);
    connect(&m_window, &MainWindow::connectRequested, this,
            [this](const QString& entryName) { m_commands.connectTo(entryName); });
    connect(&m_window, &MainWindow::disconnectRequested, this, &MainWindowController::disconnect);
    // Every hang-up of the program, whoever asks for it, shows the wait; afterwards the controls
    // show what the monitor sees, which is online still when the hang-up failed or another
    // connection carries on.
    connect(&connection, &ConnectionLayer::disconnectStarted, this, [this] { m_window.setBusy(true); });
    // The monitor, not the request, decides which controls come back, so a failed hang-up leaves
    // Disconnect showing.
    connect(&connection, &ConnectionLayer::disconnectFinished, this, [this] {
        showConnectedControls();
        m_window.setBusy(false);
    });
}

void MainWindowController::bindHistory()
{
    QTableView* view = m_window.historyView();
    // The view is given the proxy, not the model; it takes the view's own font as the base for its
    // bold running line.
    m_historyView.setSourceModel(&m_history);
    m_historyView.setBaseFont(view->font());
    view->setModel(&m_historyView);
    QHeaderView* header = view->horizontalHeader();
    header->setSortIndicatorShown(true);
    // Header clicks go to sortHistory, so the model sorts itself; the header only shows the
    // indicator.
    connect(header, &QHeaderView::sectionClicked, this, &MainWindowController::sortHistory);
    connect(&m_history, &QAbstractItemModel::modelReset, this, &MainWindowController::showSortColumn);
    // A failed read is only written to stderr; the list keeps the rows read before it.
    connect(&m_history, &HistoryModel::readFailed, this, [](const QString& message) {
        QTextStream(stderr) << QStringLiteral("Taviro: the history list ends early: ") << message << '\n';
    });

    // The running line follows the panel second by second; rows added or replaced read the list
    // again, newest first.
    connect(&m_core.recorder(), &SessionRecorder::runningRowChanged, &m_history,
            &HistoryModel::updateRunningRow);
    // Changes arrive while the monitor ticks, so failures are reported with the tick's message
    // instead of the startup one.
    connect(&m_core, &Application::historyChanged, this,
            [this] { fillHistory(Monitor::tickErrorMessage()); });
    connect(&m_core.recorder(), &SessionRecorder::runningRowMarked, &m_history,
            &HistoryModel::markCurrentSessionRow);
}

void MainWindowController::showFigure(UsagePeriod period, UsageKind kind)
{
    m_window.setFigure(static_cast<int>(period), currentFigureOf(kind), m_core.figures().text(period, kind));
}

void MainWindowController::showRemaining(UsagePeriod period, UsageKind kind)
{
    const RemainingFigures& remaining = m_core.remaining();
    // The over flag lets the window show a passed limit in red; the text alone does not tell.
    m_window.setRemaining(static_cast<int>(period),
                          kind == UsageKind::Time ? MainWindow::FigureKind::RemainingTime
                                                  : MainWindow::FigureKind::RemainingData,
                          remaining.text(period, kind), remaining.isOver(period, kind));
}

void MainWindowController::showCosts()
{
    const CostFigures& costs = m_core.costs();
    for (const CostFigures::Cost cost :
         {CostFigures::Cost::Account, CostFigures::Cost::Phone, CostFigures::Cost::Total}) {
        // Each Cost value is used directly as setCost's index into the window's cost labels.
        m_window.setCost(static_cast<int>(cost), costs.text(cost));
    }
}

void MainWindowController::showUserFigures()
{
    const UsageFigures& figures = m_core.figures();
    m_window.setUserUsage(figures.userText(UsageKind::Time), figures.userText(UsageKind::Data));
}

void MainWindowController::showOnline(bool online)
{
    m_window.setOnline(online);
    if (online) {
        // The on-since time comes from the recorder's session start, the time in its long form and
        // the date in its short one.
        const QDateTime& start = m_core.recorder().session().start;
        m_window.setOnSince(longTimeText(start.time()), shortDateText(start.date()));
        m_window.showConnectedControls(true, m_core.totals().account());
        // The list names the account whose figures are shown, also once the session is over.
        m_window.setChosenEntry(m_core.connection().active().entryName);
        // Remembered so that the next offline start can choose this account.
        m_viewDefaults.setLastAccount(m_core.connection().active().entryName);
    } else {
        m_window.showConnectedControls(false);
        // Offline there is no active connection whose name could be shown.
        m_window.setConnectionName(tr("(Unknown)"));
    }
}

void MainWindowController::chooseAccount(const QString& entryName)
{
    if (m_core.monitor().isOnline()) {
        return;
    }
    // Busy covers ConnectCommands::chooseAccount and the redraw; only the current time and data
    // figures of each of the four periods are redrawn here.
    m_window.setBusy(true);
    m_commands.chooseAccount(entryName);
    m_viewDefaults.setLastAccount(entryName);
    m_window.setUsageAccount(m_core.totals().account());
    for (const UsagePeriod period : Periods) {
        showFigure(period, UsageKind::Time);
        showFigure(period, UsageKind::Data);
    }
    m_window.setBusy(false);
}

void MainWindowController::disconnect()
{
    // The controls are set at once; disconnectFinished sets them again when the hang-up ends.
    m_commands.disconnectActive();
    showConnectedControls();
}

void MainWindowController::showConnectedControls()
{
    if (m_core.monitor().isOnline()) {
        m_window.showConnectedControls(true, m_core.totals().account());
    } else {
        m_window.showConnectedControls(false);
    }
}

void MainWindowController::sortHistory(int column)
{
    m_history.sort(column);
    // The indicator is also set on modelReset; setting it here covers a sort that does not reset
    // the model.
    showSortColumn();
}

void MainWindowController::fillHistory(const QString& errorMessage)
{
    // Without a log the window already says why nothing is recorded; there is no history to read.
    if (!m_core.usageLog().isOpen()) {
        return;
    }
    m_core.errors().guard(QStringLiteral("FillHistoryList"), errorMessage, true,
                          [this] { m_history.fillHistoryList(); });
    // The running session's row is marked even if filling failed, over whatever rows were read.
    m_history.markCurrentSessionRow();
}

void MainWindowController::showSortColumn()
{
    // Newest first is a descending date; every other column sorts ascending. The header draws a
    // descending indicator as an arrow pointing up and an ascending one pointing down, so the
    // indicator is set the other way round: the arrow then points the way the values run.
    const int column = m_history.sortColumn();
    // For example, with the date column chosen the header is given Ascending, which it draws as an
    // arrow pointing down, matching the newest-first rows.
    const Qt::SortOrder order = column == HistoryModel::DateColumn ? Qt::AscendingOrder : Qt::DescendingOrder;
    QHeaderView* header = m_window.historyView()->horizontalHeader();
    // The header's signals are blocked so that moving the indicator is not taken as a new sort
    // request.
    const QSignalBlocker blocker(header);
    header->setSortIndicator(column, order);
}

void MainWindowController::sizeHistoryColumns()
{
    // Wide enough for the longest value each column usually holds, measured in the bold of the
    // running line.
    QFont bold = m_window.historyView()->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // One sample per column, in the model's column order; the array holds ColumnCount strings, so
    // a column left without a sample is measured as an empty string.
    const QString samples[HistoryModel::ColumnCount] = {
        shortDateText(QDate(2000, 12, 28)),
        longTimeText(QTime(23, 58, 58)),
        timeText(10),
        dataText(999.99),
        longTimeText(QTime(23, 58, 58)),
        QStringLiteral("Home Broadband"),
        QStringLiteral("World"),
    };
    QHeaderView* header = m_window.historyView()->horizontalHeader();
    const int padding = metrics.averageCharWidth() * 2;
    for (int column = 0; column < HistoryModel::ColumnCount; ++column) {
        const int caption =
            metrics.horizontalAdvance(m_history.headerData(column, Qt::Horizontal).toString()) +
            header->style()->pixelMetric(QStyle::PM_HeaderMarkSize);
        // A column gets the wider of its caption plus the sort mark and its sample, plus two
        // average character widths: a 40-pixel caption with a 10-pixel mark against a 60-pixel
        // sample and 12 pixels of padding gives 72.
        header->resizeSection(column,
                              std::max(caption, metrics.horizontalAdvance(samples[column])) + padding);
    }
}

} // namespace taviro
