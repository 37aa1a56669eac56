#include "DesktopApplication.h"

#include "qtprompts/FileDialog.h"
#include "qtprompts/InputBox.h"
#include "qtprompts/MessageBox.h"
#include "tray/TrayIcon.h"

#include "app/FirstRun.h"
#include "app/InstanceHolder.h"
#include "app/SingleInstance.h"
#include "prompts/DesktopNotifications.h"
#include "prompts/HangUpNotification.h"
#include "service/ServiceLogCopy.h"
#include "storage/ProfileFolder.h"
#include "storage/usagelog/UsageLogError.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>
#include <QThreadPool>
#include <QTimer>

#include <utility>

namespace taviro {

namespace {

// Offscreen and minimal platforms draw nowhere: nobody could answer a dialog there.
bool nobodyCanSeeDialogs()
{
    const QString platform = QApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

} // namespace

DesktopApplication::DesktopApplication(SettingsStore& settings, const Clock& clock,
                                       SystemDateService* dateService, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_clock(clock)
    , m_core(settings, clock, m_prompts, dateService)
    , m_importOffer(settings, m_prompts, QDBusConnection::systemBus(), ServiceImportOffer::pkexecCommand())
    , m_controller(m_window, m_core)
    , m_statistics(m_window, m_core, clock)
    , m_databaseMenu(m_window, m_core)
    , m_addMissed(m_window, m_core, clock)
    , m_users(m_core, m_prompts, m_window)
    , m_options(m_core, m_prompts, m_window, m_users.addUser(), m_users.login(),
                [this] { return m_statistics.refreshAccounts(); })
{
    // Qt's raster painting hands the lines of every larger fill and pixmap (a group box's frame
    // behind the figures that change each second) to the global thread pool, a thread per core,
    // each woken for every slice: dozens of wake-ups a second for a window that shows a few new
    // numbers. One helper thread keeps that to about one a repaint.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    m_prompts.setWindow(&m_window);
    MessageBox::setUnattended(nobodyCanSeeDialogs());
    InputBox::setUnattended(nobodyCanSeeDialogs());
    FileDialog::setUnattended(nobodyCanSeeDialogs());
    m_prompts.limitAsker().setUnattended(nobodyCanSeeDialogs());
    if (!nobodyCanSeeDialogs()) {
        setNotifications(std::make_unique<DesktopNotifications>(QDBusConnection::sessionBus()));
    }
    connect(&m_core, &Application::hungUp, this, [this](const QString& entry, const QString& why) {
        if (m_notifications && (!m_window.isVisible() || m_window.isMinimized()) &&
            m_notifications->isAvailable()) {
            m_notifications->show(hangUpNotification(entry, why));
        }
    });
    connect(&m_window, &MainWindow::exitRequested, this, [this] { requestExit(ExitReason::CloseBox); });
    connect(&m_window, &MainWindow::optionsRequested, &m_options, &OptionsController::open);
}

DesktopApplication::~DesktopApplication() = default;

void DesktopApplication::setNotifications(std::unique_ptr<DesktopNotifications> notifications)
{
    m_notifications = std::move(notifications);
    m_prompts.limitAsker().setNotifications(m_notifications.get());
    m_users.setNotifications(m_notifications.get());
}

bool DesktopApplication::start()
{
    if (SystemServiceClient::runsOn(QDBusConnection::systemBus())) {
        return startAsServiceClient();
    }
    if (runningInstanceHolder(SingleInstance::defaultLockPath()) == InstanceHolder::Recorder) {
        return startWatching();
    }
    // A large log that must be read whole is read on a worker: the window comes at once.
    m_core.setCheckLargeLogsLater(true);
    connect(&m_core, &Application::logCheckChanged, this, [this] {
        // Ended meanwhile (a question's own event loop lets an exit through): nothing more starts.
        if (m_core.isCheckingLog() || m_ended) {
            return;
        }
        // The statistics' dates and users come from the log, now open.
        if (m_core.usageLog().isOpen()) {
            m_statistics.loadFrames();
        }
        m_core.databaseCommands().remindObsoleteRecords();
        // As at any start: a log that cannot be used is not recorded into quietly from the tray.
        if (!m_core.notRecordingReason().isEmpty()) {
            m_window.show();
        }
    });
    if (m_core.start() != StartupSequence::Result::Started) {
        return false;
    }
    m_controller.loadWindow();
    // The reminder may ask for the supervisor: it comes once the users' prompts are wired.
    m_users.loadWindow(!nobodyCanSeeDialogs());
    m_core.databaseCommands().remindObsoleteRecords();
    if (!m_core.isCheckingLog()) {
        m_statistics.loadFrames();
    }
    m_window.centreOnScreen();
    const bool firstRun = FirstRun::showFirstRunMessage(m_settings, m_prompts);
    // A signal or the desktop session's end may have ended the program while the welcome was
    // open: then nothing more starts.
    if (m_ended) {
        return true;
    }
    // Recording into nothing is not done quietly from the tray: the window says why.
    if (firstRun || !m_core.notRecordingReason().isEmpty()) {
        m_window.show();
    } else {
        m_window.minimiseToTray();
    }
    m_core.startMonitoring();
    offerImport([this] {
        try {
            // One step down the key's index: counting every row costs seconds in a large log.
            return m_core.usageLog().isOpen() && !m_core.usageLog().rowsBefore(std::nullopt, 1).isEmpty();
        } catch (const UsageLogError&) {
            return false;
        }
    });
    return true;
}

void DesktopApplication::offerImport(const std::function<bool()>& logHasRows)
{
    if (nobodyCanSeeDialogs()) {
        return;
    }
    QTimer::singleShot(0, this,
                       [this, logHasRows] { m_importOffer.offer(ProfileFolder::path(), logHasRows); });
}

void DesktopApplication::handOverToRecorder()
{
    if (m_ended || m_watch || m_client || !m_core.instance().holdsLock()) {
        return;
    }
    // Code after a question goes on with the core it had: the hand-over waits until it is gone.
    if (QWidget* question = QApplication::activeModalWidget()) {
        question->close();
        QTimer::singleShot(200, this, &DesktopApplication::handOverToRecorder);
        return;
    }
    // As at the end of the desktop session: the running row completed, the backup made, the
    // mirror cleared, the log closed and the lock let go; no question is asked.
    m_core.exit(ExitReason::SessionEnd);
    if (!watchRecorder()) {
        m_ended = true;
        emit finished();
    }
}

bool DesktopApplication::startWatching()
{
    if (!watchRecorder()) {
        return false;
    }
    m_window.centreOnScreen();
    // Started by hand while the service records, the window says at once who records; the login's
    // autostart goes to the tray as ever.
    if (QCoreApplication::arguments().contains(QStringLiteral("--minimized"))) {
        m_window.minimiseToTray();
    } else {
        m_window.show();
    }
    return true;
}

bool DesktopApplication::takeWindowLock()
{
    m_watchLock = std::make_unique<QLockFile>(ProfileFolder::filePath(QStringLiteral("taviro-window.lock")));
    m_watchLock->setStaleLockTime(0);
    // A profile folder that takes no lock at all is only watched: nothing here writes to it.
    if (!m_watchLock->tryLock(0) && m_watchLock->error() == QLockFile::LockFailedError) {
        m_prompts.inform(SingleInstance::alreadyRunningMessage());
        return false;
    }
    return true;
}

bool DesktopApplication::startAsServiceClient()
{
    if (!takeWindowLock()) {
        return false;
    }
    // The window's own commands would dial, hang up and log in here: the service's client passes
    // them on instead.
    QObject::disconnect(&m_window, &MainWindow::connectRequested, &m_controller, nullptr);
    QObject::disconnect(&m_window, &MainWindow::disconnectRequested, &m_controller, nullptr);
    QObject::disconnect(&m_window, &MainWindow::accountChosen, &m_controller, nullptr);
    QObject::disconnect(&m_window, &MainWindow::userRequested, &m_users, nullptr);
    QObject::disconnect(&m_window, &MainWindow::addMissedSessionRequested, &m_addMissed, nullptr);
    m_client =
        std::make_unique<SystemServiceClient>(QDBusConnection::systemBus(), m_core.figures(),
                                              m_core.remaining(), m_core.costs(), m_core.totals().plans());
    m_serviceLogin = std::make_unique<ServiceLoginController>(*m_client, m_prompts);
    m_serviceLogin->setParentWindow(&m_window);
    m_options.setServiceClient(m_client.get(), m_serviceLogin.get());
    m_clientController = std::make_unique<SystemClientController>(m_window, m_controller.history(), m_core,
                                                                  m_prompts, *m_client, *m_serviceLogin);
    DatabaseMenu& databaseMenu = m_databaseMenu.menu();
    QObject::disconnect(&databaseMenu, &DatabaseMenu::chosen, &m_databaseMenu, nullptr);
    connect(&databaseMenu, &DatabaseMenu::chosen, m_clientController.get(),
            &SystemClientController::runDatabaseCommand);
    for (const DatabaseMenu::Item item : {DatabaseMenu::Location, DatabaseMenu::OpenNew}) {
        databaseMenu.action(item)->setEnabled(false);
    }
    m_client->start();
    m_clientController->loadWindow();
    readServiceLogForStatistics();
    m_window.centreOnScreen();
    if (QCoreApplication::arguments().contains(QStringLiteral("--minimized"))) {
        m_window.minimiseToTray();
    } else {
        m_window.show();
    }
    offerImport([this] { return ownLogHasRows(); });
    return true;
}

void DesktopApplication::readServiceLogForStatistics()
{
    // The service's log is root's alone: the statistics and the report read a copy of its rows,
    // brought up to date on their worker before each of them runs.
    m_serviceLog = std::make_shared<ServiceLogCopy>();
    if (!m_serviceLog->isReady()) {
        QTextStream(stderr) << QStringLiteral("Taviro: no private folder for the statistics' copy of the "
                                              "service's usage log.\n");
        return;
    }
    try {
        m_core.usageLog().openReadOnly(m_serviceLog->path(), m_serviceLog->key());
    } catch (const UsageLogError& error) {
        QTextStream(stderr) << QStringLiteral(
                                   "Taviro: the statistics' copy of the service's usage log cannot "
                                   "be read: ")
                            << error.message() << '\n';
        return;
    }
    m_statistics.setLogPreparation([copy = m_serviceLog](StatisticsJob& job) {
        SystemServiceClient::updateLogCopy(QDBusConnection::systemBus(), *copy,
                                           [&job] { return job.isCancelled(); });
    });
    m_statistics.loadFramesOnceRead();
}

bool DesktopApplication::ownLogHasRows()
{
    if (!QFile::exists(ProfileFolder::filePath(QStringLiteral("settings.db")))) {
        return false;
    }
    try {
        UsageLog own;
        RecorderWatch::openLogReadOnly(own, ProfileFolder::path());
        return !own.rowsBefore(std::nullopt, 1).isEmpty();
    } catch (const UsageLogError&) {
        return false;
    }
}

bool DesktopApplication::watchRecorder()
{
    if (!takeWindowLock()) {
        return false;
    }
    // The service's log, read-only, for the history and the statistics; the program's own start-up
    // (the lock, repairs, crash recovery, the welcome) and its monitor never run.
    try {
        RecorderWatch::openLogReadOnly(m_core.usageLog(), ProfileFolder::path());
    } catch (const UsageLogError& error) {
        QTextStream(stderr) << QStringLiteral("Taviro: the service's usage log cannot be read: ")
                            << error.message() << '\n';
    }
    m_watch = std::make_unique<RecorderWatch>(ProfileFolder::path(), m_clock, m_core.figures(),
                                              m_core.remaining(), m_core.costs(), m_core.totals().plans());
    m_watchController = std::make_unique<ServiceWatchController>(m_window, m_controller, m_core, *m_watch);
    m_watch->start();
    m_watchController->loadWindow();
    // The service owns the log: nothing here changes it.
    m_window.setCommandEnabled(MainWindow::Command::Database, false);
    if (m_core.usageLog().isOpen()) {
        m_statistics.loadFrames();
    }
    return true;
}

ExitDecision DesktopApplication::requestExit(ExitReason mode)
{
    if (m_ended) {
        // Ended already, perhaps before its event loop ran: say so again, so that the loop stops.
        emit finished();
        return ExitDecision::End;
    }
    if (m_asking) {
        // One exit at a time: a second request from the person is the same question, and an end
        // from outside waits until the question has been closed.
        if (mode == ExitReason::SessionEnd || mode == ExitReason::EndedBySignal) {
            m_forcedWhileAsking = mode;
            if (QWidget* question = QApplication::activeModalWidget()) {
                question->close();
            }
        }
        return ExitDecision::Cancel;
    }
    ExitDecision decision = runExitRules(mode);
    if (decision == ExitDecision::Cancel && m_forcedWhileAsking) {
        decision = runExitRules(*std::exchange(m_forcedWhileAsking, std::nullopt));
    }
    return decision;
}

ExitDecision DesktopApplication::runExitRules(ExitReason mode)
{
    m_asking = true;
    // While watching nothing of this program records: there is nothing to end but the window.
    const ExitDecision decision = m_watch || m_client ? ExitDecision::End : m_core.exit(mode);
    m_asking = false;
    if (decision == ExitDecision::Cancel) {
        return decision;
    }
    m_ended = true;
    if (m_watch) {
        m_watch->stop();
    }
    m_window.trayIcon()->removeFromSysTray();
    m_window.setExitConfirmed(true);
    // Hidden rather than closed: a close box that asked is still being handled.
    m_window.hide();
    // A question or the welcome still open would keep its own loop going.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->close();
    }
    emit finished();
    return decision;
}

} // namespace taviro
