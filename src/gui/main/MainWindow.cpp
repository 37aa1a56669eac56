/*
 * The main window: it builds the form, keeps tables of its figure, cost and detail labels, and
 * offers setters that the core and controllers call, while the person's clicks leave as signals.
 * Five strings of state (service line, log work, not-recording reason, shared tip, plan tip) are
 * combined by trayTip into the tray's tooltip and the minimised title, and the first three also
 * compete for the one status label, lblNotRecording. A minimise, whether from the button,
 * setWindowState or the window manager, reaches onMinimised through changeEvent; a close only
 * emits exitRequested until setExitConfirmed(true) lets it through.
 */
#include "main/MainWindow.h"
#include "ui_MainWindow.h"

#include "GuiResources.h"
#include "about/AboutDialog.h"
#include "help/HelpPages.h"
#include "main/CachedGroupBoxStyle.h"
#include "main/OpaqueFrameLabels.h"
#include "main/SelectableOnDemand.h"
#include "main/SteadyLabelText.h"
#include "qtprompts/MessageBox.h"
#include "tray/TrayIcon.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QScreen>
#include <QShortcut>
#include <QTimer>

namespace taviro {

namespace {

// Title while the window is shown; when minimised the title is the tray tip instead.
const QString WindowCaption = QStringLiteral("Taviro");

// The picture at the bottom left follows the tab that is shown.
const std::array<QString, 4> TabPictures{
    QStringLiteral(":/icons/status.svg"),
    QStringLiteral(":/icons/log.svg"),
    QStringLiteral(":/icons/statistics.svg"),
    QStringLiteral(":/icons/report.svg"),
};

bool isPeriod(int period)
{
    return period >= 0 && period < MainWindow::PeriodCount;
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::MainWindow>())
    , m_tray(new TrayIcon(this))
{
    initGuiResources();
    m_ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    // One row per period; the columns are indexed by FigureKind's value, so their order must
    // follow that enum.
    m_figures = {{
        {m_ui->lblCurrent_4, m_ui->lblRemain_0, m_ui->lblCurrent_8, m_ui->lblRemain_4},
        {m_ui->lblCurrent_5, m_ui->lblRemain_1, m_ui->lblCurrent_9, m_ui->lblRemain_5},
        {m_ui->lblCurrent_6, m_ui->lblRemain_2, m_ui->lblCurrent_10, m_ui->lblRemain_6},
        {m_ui->lblCurrent_7, m_ui->lblRemain_3, m_ui->lblCurrent_11, m_ui->lblRemain_7},
    }};
    // setCost indexes this array, 0 to 2.
    m_costs = {m_ui->lblCost_0, m_ui->lblCost_1, m_ui->lblCost_2};
    // Shown or hidden together by applyDetail.
    m_detailWidgets = {m_ui->lblCaptionCost_0, m_ui->lblCost_0, m_ui->lblCaptionCost_1, m_ui->lblCost_1,
                       m_ui->lblCaptionCost_2, m_ui->lblCost_2, m_ui->lblCaptionUser,   m_ui->txtUser};
    m_userUsageWidgets = {m_ui->lblUserUsage_0, m_ui->lblUserUsage_1, m_ui->lblUserUsage_2,
                          m_ui->lblUserUsage_3};

    // The figures change every second: their frames are drawn once for their size, and a changed
    // figure repaints its own label only.
    for (QGroupBox* frame : {m_ui->fmeStatus_1, m_ui->fmeStatus_2}) {
        // Each box gets its own style, since one style keeps one cached frame.
        frame->setStyle(new CachedGroupBoxStyle(this));
        new OpaqueFrameLabels(frame);
    }
    for (QLabel* label : findChildren<QLabel*>()) {
        if (label->textInteractionFlags() & Qt::TextSelectableByMouse) {
            SelectableOnDemand::apply(label);
        }
    }

    QFont bold = font();
    bold.setBold(true);
    m_ui->txtConnectionName->setFont(bold);
    for (QLabel* head :
         {m_ui->lblUsageHead_0, m_ui->lblUsageHead_1, m_ui->lblUsageHead_2, m_ui->lblUsageHead_3}) {
        head->setFont(bold);
    }
    m_ui->lblSortHint->setForegroundRole(QPalette::PlaceholderText);

    const int iconSize = style()->pixelMetric(QStyle::PM_SmallIconSize);
    m_ui->cmdConnect->setIcon(QIcon(QStringLiteral(":/icons/connect.svg")));
    m_ui->cmddisconnect->setIcon(QIcon(QStringLiteral(":/icons/disconnect.svg")));
    for (QToolButton* button : m_ui->tbrCommands->findChildren<QToolButton*>()) {
        button->setIconSize(QSize(iconSize, iconSize));
    }

    // Rows of captions keep the height of the rows that hold a text box, so the frame stays even.
    for (int row = 1; row < m_ui->layConnection->rowCount(); ++row) {
        m_ui->layConnection->setRowMinimumHeight(row, m_ui->txtUser->sizeHint().height());
    }

    m_tray->changeToolTip(trayTip());
    m_ui->lvwTime->horizontalHeader()->setSectionsClickable(true);
    m_ui->lvwTime->verticalHeader()->setMinimumSectionSize(fontMetrics().height());
    m_ui->lvwTime->verticalHeader()->setDefaultSectionSize(fontMetrics().height() +
                                                           fontMetrics().height() / 2);
    // Picture and detail state are set before the signals are connected, so this setup emits
    // nothing.
    showTabPicture(0);
    applyDetail();
    connectControls();

    // Room for the history's seven columns, measured in the desktop's font.
    const int line = fontMetrics().height();
    // With a 16 px line the window opens at least 928 by 480.
    resize(sizeHint().expandedTo(QSize(line * 58, line * 30)));
}

MainWindow::~MainWindow() = default;

void MainWindow::connectControls()
{
    connect(m_ui->cmbConnections, &QComboBox::textActivated, this, &MainWindow::accountChosen);
    // The request carries an empty name when no entry is chosen.
    connect(m_ui->cmdConnect, &QPushButton::clicked, this, [this] { emit connectRequested(chosenEntry()); });
    connect(m_ui->cmddisconnect, &QPushButton::clicked, this, &MainWindow::disconnectRequested);
    // toggled fires for clicks and for setChecked alike, so the view follows both.
    connect(m_ui->chkShowDetail, &QToolButton::toggled, this, &MainWindow::applyDetail);
    // Only the person's click is reported; a detail state set from the settings is not.
    connect(m_ui->chkShowDetail, &QToolButton::clicked, this, &MainWindow::detailToggled);
    connect(m_ui->cmdAddNew, &QPushButton::clicked, this, &MainWindow::addMissedSessionRequested);
    connect(m_ui->sstDetails, &QTabWidget::currentChanged, this, [this](int index) {
        showTabPicture(index);
        emit currentTabChanged(index);
    });

    connect(m_ui->about, &QToolButton::clicked, this, &MainWindow::showAbout);
    connect(m_ui->help, &QToolButton::clicked, this, &MainWindow::showHelp);
    connect(m_ui->options, &QToolButton::clicked, this, &MainWindow::optionsRequested);
    connect(m_ui->user, &QToolButton::clicked, this, &MainWindow::userRequested);
    connect(m_ui->db, &QToolButton::clicked, this,
            [this] { emit databaseMenuRequested(m_ui->db->mapToGlobal(QPoint(0, m_ui->db->height()))); });
    connect(m_ui->minimise, &QToolButton::clicked, this, &MainWindow::minimiseToTray);
    // The desktop's standard help key opens the same help as the button.
    auto* helpKey = new QShortcut(QKeySequence::HelpContents, this);
    connect(helpKey, &QShortcut::activated, this, &MainWindow::showHelp);

    connect(m_tray, &TrayIcon::restoreRequested, this, &MainWindow::restoreMainWindow);
    connect(m_tray, &TrayIcon::exitRequested, this, &MainWindow::exitRequested);
}

void MainWindow::setAccounts(const QStringList& entryNames)
{
    // Read before the list is cleared, so the choice can be found again in the new list.
    const QString chosen = chosenEntry();
    QStringList sorted = entryNames;
    sorted.sort(Qt::CaseInsensitive);
    QSignalBlocker blocker(m_ui->cmbConnections);
    m_ui->cmbConnections->clear();
    m_ui->cmbConnections->addItems(sorted);
    // findText gives -1 when the old entry is gone, which leaves nothing chosen.
    m_ui->cmbConnections->setCurrentIndex(m_ui->cmbConnections->findText(chosen, Qt::MatchExactly));
}

QString MainWindow::chosenEntry() const
{
    // Nothing chosen reads as empty even if the box shows text.
    return m_ui->cmbConnections->currentIndex() < 0 ? QString() : m_ui->cmbConnections->currentText();
}

void MainWindow::setChosenEntry(const QString& entryName)
{
    QSignalBlocker blocker(m_ui->cmbConnections);
    m_ui->cmbConnections->setCurrentIndex(m_ui->cmbConnections->findText(entryName, Qt::MatchExactly));
}

void MainWindow::showConnectedControls(bool connected, const QString& account)
{
    // Connected shows the name and hang-up button; disconnected shows the list and connect button.
    m_ui->cmbConnections->setVisible(!connected);
    m_ui->cmdConnect->setVisible(!connected);
    m_ui->txtConnectionName->setVisible(connected);
    m_ui->cmddisconnect->setVisible(connected);
    if (connected) {
        setConnectionName(account);
        setUsageAccount(account);
    }
}

void MainWindow::setConnectionName(const QString& text)
{
    m_ui->txtConnectionName->setText(text);
    // Shows the start of a name too long for the box.
    m_ui->txtConnectionName->setCursorPosition(0);
}

void MainWindow::setUsageAccount(const QString& account)
{
    m_ui->fmeStatus_1->setTitle(tr("Usage: ") + account);
}

void MainWindow::setOnline(bool online)
{
    m_ui->lblOnline->setText(online ? tr("Yes") : tr("No"));
    QFont onlineFont = font();
    onlineFont.setBold(online);
    m_ui->lblOnline->setFont(onlineFont);
    for (QWidget* label :
         {static_cast<QWidget*>(m_ui->lblWhenOnline_0), static_cast<QWidget*>(m_ui->lblCurrent_0),
          static_cast<QWidget*>(m_ui->lblCurrent_1)}) {
        // The "on since" time and date are hidden while offline.
        label->setVisible(online);
    }
}

void MainWindow::setOnSince(const QString& timeText, const QString& dateText)
{
    m_ui->lblCurrent_0->setText(timeText);
    m_ui->lblCurrent_1->setText(dateText);
}

void MainWindow::setCost(int index, const QString& text)
{
    // An index outside 0 to CostCount-1 is ignored.
    if (index >= 0 && index < CostCount) {
        SteadyLabelText::set(m_costs[static_cast<size_t>(index)], text);
    }
}

void MainWindow::setActiveUser(const QString& user)
{
    m_ui->txtUser->setText(user);
    m_ui->txtUser->setCursorPosition(0);
    m_tray->changeToolTip(trayTip());
    // A minimised window shows the tray tip as its title, so that title must follow the new user.
    if (isMinimized()) {
        setWindowTitle(trayTip());
    }
}

QString MainWindow::activeUser() const
{
    return m_ui->txtUser->text();
}

void MainWindow::setUserUsage(const QString& timeText, const QString& dataText)
{
    SteadyLabelText::set(m_ui->lblUserUsage_0, timeText);
    SteadyLabelText::set(m_ui->lblUserUsage_1, dataText);
}

void MainWindow::setUsersEnabled(bool enabled)
{
    // Kept so that applyDetail can combine it with the detail button's state.
    m_usersEnabled = enabled;
    setCommandEnabled(Command::User, enabled);
    applyDetail();
}

void MainWindow::setDetailShown(bool shown)
{
    m_ui->chkShowDetail->setChecked(shown);
}

bool MainWindow::isDetailShown() const
{
    return m_ui->chkShowDetail->isChecked();
}

void MainWindow::applyDetail()
{
    const bool shown = isDetailShown();
    m_ui->chkShowDetail->setArrowType(shown ? Qt::UpArrow : Qt::DownArrow);
    for (QWidget* widget : std::as_const(m_detailWidgets)) {
        widget->setVisible(shown);
    }
    for (QWidget* widget : std::as_const(m_userUsageWidgets)) {
        // User usage needs both the detail view and users enabled.
        widget->setVisible(shown && m_usersEnabled);
    }
}

QLabel* MainWindow::figureLabel(int period, FigureKind kind) const
{
    // A bad period gives null, and every caller treats null as "nothing to do".
    if (!isPeriod(period)) {
        return nullptr;
    }
    return m_figures[static_cast<size_t>(period)][static_cast<size_t>(kind)];
}

void MainWindow::setFigure(int period, FigureKind kind, const QString& text)
{
    if (QLabel* label = figureLabel(period, kind)) {
        SteadyLabelText::set(label, text);
    }
}

void MainWindow::setRemaining(int period, FigureKind kind, const QString& text, bool over)
{
    QLabel* label = figureLabel(period, kind);
    if (!label) {
        return;
    }
    SteadyLabelText::set(label, text);
    // The flag is kept on the label so isRemainingOver can read it back; over turns the text red,
    // otherwise it takes the window's button text colour.
    label->setProperty("over", over);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, over ? QColor(255, 0, 0) : palette().color(QPalette::ButtonText));
    label->setPalette(colours);
}

bool MainWindow::isRemainingOver(int period, FigureKind kind) const
{
    const QLabel* label = figureLabel(period, kind);
    return label && label->property("over").toBool();
}

QString MainWindow::figure(int period, FigureKind kind) const
{
    const QLabel* label = figureLabel(period, kind);
    return label ? label->text() : QString();
}

QTableView* MainWindow::historyView() const
{
    return m_ui->lvwTime;
}

void MainWindow::setCommandEnabled(Command command, bool enabled)
{
    QToolButton* const buttons[] = {m_ui->about, m_ui->help, m_ui->options,
                                    m_ui->user,  m_ui->db,   m_ui->minimise};
    // Buttons are indexed by the Command value, so the array order must follow that enum.
    buttons[static_cast<int>(command)]->setEnabled(enabled);
}

void MainWindow::setBusy(bool busy)
{
    // Repeated calls are ignored, which keeps the override cursor stack at one entry per set and
    // restore.
    if (busy == m_busy) {
        return;
    }
    m_busy = busy;
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

TrayIcon* MainWindow::trayIcon() const
{
    return m_tray;
}

void MainWindow::setPlanTip(const QString& tip)
{
    m_planTip = tip;
    m_tray->changeToolTip(trayTip());
}

void MainWindow::setSharedTip(const QString& tip)
{
    m_sharedTip = tip;
    m_tray->changeToolTip(trayTip());
}

QString MainWindow::trayTip() const
{
    // At most one of service line, log work and not-recording reason is added, in that priority:
    // with user "guest", a backup running and plan tip "P", the tip reads "Taviro (guest)", the
    // backup line, then "P".
    QString tip = tr("Taviro (") + activeUser() + QLatin1Char(')');
    if (!m_watching.isEmpty()) {
        tip += QLatin1Char('\n') + m_watching;
    } else if (!m_logWork.isEmpty()) {
        tip += QLatin1Char('\n') + m_logWork;
    } else if (!m_notRecording.isEmpty()) {
        tip += QLatin1Char('\n') + tr("Not recording: %1").arg(m_notRecording);
    }
    if (!m_sharedTip.isEmpty()) {
        tip += QLatin1Char('\n') + m_sharedTip;
    }
    // Last, so that a cut tip loses it first.
    if (!m_planTip.isEmpty()) {
        tip += QLatin1Char('\n') + m_planTip;
    }
    return tip;
}

void MainWindow::setNotRecording(const QString& reason)
{
    m_notRecording = reason;
    // The reason is escaped because the label shows rich text; an empty reason hides it.
    m_ui->lblNotRecording->setText(QStringLiteral("<b>") + tr("Not recording") + QStringLiteral("</b>: ") +
                                   reason.toHtmlEscaped());
    m_ui->lblNotRecording->setVisible(!reason.isEmpty());
    m_tray->changeToolTip(trayTip());
}

QString MainWindow::logBeingCheckedText()
{
    return tr("The usage log is being checked");
}

QString MainWindow::logBeingRepairedText()
{
    return tr("The usage log is being repaired");
}

QString MainWindow::logBeingBackedUpText()
{
    return tr("The usage log is being backed up");
}

void MainWindow::setLogWork(const QString& headline, const QString& detail)
{
    // Only on a change: the service's watch and client leave these as they set them.
    if (m_logWork.isEmpty() != headline.isEmpty()) {
        // The log may not be changed meanwhile: the core refuses it, and here it is not offered.
        setCommandEnabled(Command::Database, headline.isEmpty());
        m_ui->cmdAddNew->setEnabled(headline.isEmpty());
    }
    m_logWork = headline;
    if (headline.isEmpty()) {
        // Ending log work puts the stored reason's line back, or hides the label when there is
        // none.
        setNotRecording(m_notRecording);
        return;
    }
    // The detail follows a colon only when there is one.
    m_ui->lblNotRecording->setText(
        QStringLiteral("<b>") + headline.toHtmlEscaped() + QStringLiteral("</b>") +
        (detail.isEmpty() ? QString() : QStringLiteral(": ") + detail.toHtmlEscaped()));
    m_ui->lblNotRecording->setVisible(true);
    m_tray->changeToolTip(trayTip());
}

void MainWindow::setWatching(const QString& headline, const QString& detail)
{
    showServiceLine(headline, detail);
    // A non-empty headline means the service records, so connecting and adding sessions here are
    // blocked with an explanation.
    const bool recordsHere = headline.isEmpty();
    for (QWidget* control : std::initializer_list<QWidget*>{m_ui->cmbConnections, m_ui->cmdConnect,
                                                            m_ui->cmddisconnect, m_ui->cmdAddNew}) {
        control->setEnabled(recordsHere);
        control->setToolTip(recordsHere ? QString()
                                        : tr("The Taviro service records: it has the connection "
                                             "and the usage log."));
    }
    // An empty headline re-enables only the connection controls; these commands stay as they were.
    if (!recordsHere) {
        for (const Command command : {Command::Options, Command::User, Command::Database}) {
            setCommandEnabled(command, false);
        }
    }
}

void MainWindow::setServiceClient(const QString& headline, const QString& detail)
{
    showServiceLine(headline, detail);
    // Connecting, hanging up and logging in go through the service; the log is its own, and
    // "User..." is offered once the service says users identify themselves.
    m_ui->cmdAddNew->setEnabled(true);
    m_ui->cmdAddNew->setToolTip(QString());
    setCommandEnabled(Command::Options, true);
    setCommandEnabled(Command::Database, true);
}

void MainWindow::showServiceLine(const QString& headline, const QString& detail)
{
    // m_watching takes first place in trayTip.
    m_watching = headline;
    m_ui->lblNotRecording->setText(QStringLiteral("<b>") + headline.toHtmlEscaped() +
                                   QStringLiteral("</b> ") + detail.toHtmlEscaped());
    m_ui->lblNotRecording->setVisible(!headline.isEmpty());
    m_tray->changeToolTip(trayTip());
    if (isMinimized()) {
        setWindowTitle(trayTip());
    }
}

void MainWindow::minimiseToTray()
{
    // Only the state changes here; changeEvent then runs onMinimised.
    setWindowState(windowState() | Qt::WindowMinimized);
}

void MainWindow::onMinimised()
{
    m_tray->changeToolTip(trayTip());
    setWindowTitle(trayTip());
    // Both delayed lambdas check again, since the window may have been restored before they run.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_tray->iconInSysTray();
        // Hiding from inside the state change confuses some window managers; do it right after.
        QTimer::singleShot(0, this, [this] {
            if (isMinimized()) {
                hide();
            }
        });
    } else if (!isVisible()) {
        // Without a tray the task bar is the only way back, so a window never shown goes there.
        QTimer::singleShot(0, this, [this] {
            if (isMinimized()) {
                showMinimized();
            }
        });
    }
    emit minimisedToTray();
}

void MainWindow::restoreMainWindow()
{
    if (isVisible() && !isMinimized()) {
        // Already on screen: only brought to the front.
        raise();
        activateWindow();
        return;
    }
    // Clears just the minimised bit, so a maximised window comes back maximised.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void MainWindow::centreOnScreen()
{
    if (const QScreen* where = screen()) {
        // Frame geometry includes the decorations, so the whole window ends up centred.
        QRect frame = frameGeometry();
        frame.moveCenter(where->availableGeometry().center());
        move(frame.topLeft());
    }
}

void MainWindow::setExitConfirmed(bool confirmed)
{
    m_exitConfirmed = confirmed;
}

void MainWindow::showAbout()
{
    AboutDialog about(this);
    about.exec();
}

void MainWindow::showHelp()
{
    // When no page or browser is found, the person is told in a message box.
    if (!HelpPages::open(HelpPages::Index)) {
        MessageBox::show(this, QMessageBox::Information, QStringLiteral("Taviro"),
                         HelpPages::notOpenedMessage(HelpPages::Index));
    }
}

void MainWindow::showTabPicture(int index)
{
    // Only the four tabs with pictures change it; other indexes leave the picture as it is.
    if (index < 0 || index >= static_cast<int>(TabPictures.size())) {
        return;
    }
    const int size = style()->pixelMetric(QStyle::PM_LargeIconSize);
    m_ui->imgIcon->setPixmap(QIcon(TabPictures[static_cast<size_t>(index)]).pixmap(size, size));
}

void MainWindow::changeEvent(QEvent* event)
{
    // The base handling runs first, and only state changes go further.
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) {
        return;
    }
    if (isMinimized()) {
        onMinimised();
    } else {
        setWindowTitle(WindowCaption);
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Set once the exit has been confirmed, so the close goes through.
    if (m_exitConfirmed) {
        event->accept();
        return;
    }
    // Closing is an exit, and an exit is asked about first.
    event->ignore();
    emit exitRequested();
}

} // namespace taviro
