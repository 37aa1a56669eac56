#pragma once

#include "database/DatabaseMenuController.h"
#include "main/MainWindow.h"
#include "main/MainWindowController.h"
#include "main/ServiceWatchController.h"
#include "main/SystemClientController.h"
#include "missed/AddMissedController.h"
#include "options/OptionsController.h"
#include "qtprompts/QtPrompts.h"
#include "reports/StatisticsController.h"
#include "users/ServiceLoginController.h"
#include "users/UsersController.h"

#include "app/Application.h"
#include "app/ServiceImportOffer.h"
#include "cli/RecorderWatch.h"
#include "service/SystemServiceClient.h"

#include <QLockFile>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace taviro {

class Clock;
class DesktopNotifications;
class ServiceLogCopy;
class SettingsStore;
class SystemDateService;

// The program on the desktop: the core with Qt dialogs for its questions and the main window for
// what it shows. Starts in the order the program always has (one copy only, the usage log, the
// window's lists, the welcome or the tray) and ends by the exit rules, however it is asked to.
class DesktopApplication : public QObject
{
    Q_OBJECT

public:
    DesktopApplication(SettingsStore& settings, const Clock& clock, SystemDateService* dateService = nullptr,
                       QObject* parent = nullptr);
    ~DesktopApplication() override;

    // False when another copy runs: it has been told, and this one must end at once. True also
    // when the program was ended while starting (a signal during the welcome): hasEnded() says so.
    // When the copy that runs is the recorder without a window (the user service), this one does
    // not record: it shows the service's figures, watching().
    bool start();
    // Where what happens while the window is hidden is told (the session bus's notification server
    // unless nothing is drawn); call before start().
    void setNotifications(std::unique_ptr<DesktopNotifications> notifications);
    bool isWatching() const { return m_watch != nullptr; }
    RecorderWatch* watch() { return m_watch.get(); }
    // When the system service records for the whole machine, this program is only its client.
    bool isServiceClient() const { return m_client != nullptr; }
    SystemServiceClient* serviceClient() { return m_client.get(); }
    ServiceLoginController* serviceLogin() { return m_serviceLogin.get(); }
    bool hasEnded() const { return m_ended; }

    // Runs the exit rules for the way the program was asked to end; unless the person cancels,
    // the window and the tray icon go and finished() follows. An end from outside that arrives
    // while the exit question is open closes the question and ends the program.
    ExitDecision requestExit(ExitReason mode);
    // The recorder service asks for the recording: the running session ends as at an exit and
    // the window goes on with the service's figures. A question open now is closed first.
    void handOverToRecorder();

    MainWindow& window() { return m_window; }
    Application& core() { return m_core; }
    MainWindowController& controller() { return m_controller; }
    StatisticsController& statistics() { return m_statistics; }
    DatabaseMenuController& databaseMenu() { return m_databaseMenu; }
    AddMissedController& addMissed() { return m_addMissed; }
    UsersController& users() { return m_users; }
    OptionsController& options() { return m_options; }

signals:
    // The program has ended its work and its event loop may stop.
    void finished();

private:
    ExitDecision runExitRules(ExitReason mode);
    // False when another desktop program watches already (it has been told).
    bool startWatching();
    // The window follows the service's figures from now on.
    bool watchRecorder();
    // The window is the system service's client from now on; false when another desktop program
    // of this person is already (it has been told).
    bool startAsServiceClient();
    // One window per profile while another Taviro records; false when another has it (told).
    bool takeWindowLock();
    // Whether this person's own log holds rows, read without changing it.
    bool ownLogHasRows();
    void readServiceLogForStatistics();
    // Where a system service records for the whole machine, this profile's rows may move into it.
    void offerImport(const std::function<bool()>& logHasRows);

    SettingsStore& m_settings;
    const Clock& m_clock;
    QtPrompts m_prompts;
    Application m_core;
    // The desktop's notification server, for what happens while the window is hidden.
    std::unique_ptr<DesktopNotifications> m_notifications;
    ServiceImportOffer m_importOffer;
    MainWindow m_window;
    MainWindowController m_controller;
    StatisticsController m_statistics;
    DatabaseMenuController m_databaseMenu;
    AddMissedController m_addMissed;
    UsersController m_users;
    OptionsController m_options;
    // One desktop program watches at a time, as one records at a time.
    std::unique_ptr<QLockFile> m_watchLock;
    std::unique_ptr<RecorderWatch> m_watch;
    std::unique_ptr<ServiceWatchController> m_watchController;
    std::unique_ptr<SystemServiceClient> m_client;
    std::unique_ptr<ServiceLoginController> m_serviceLogin;
    std::unique_ptr<SystemClientController> m_clientController;
    // The service's rows for the statistics and the report; shared with their jobs.
    std::shared_ptr<ServiceLogCopy> m_serviceLog;
    bool m_asking = false;
    bool m_ended = false;
    std::optional<ExitReason> m_forcedWhileAsking;
};

} // namespace taviro
