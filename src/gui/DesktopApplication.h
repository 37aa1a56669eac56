#pragma once

#include "main/MainWindow.h"
#include "main/MainWindowController.h"
#include "qtprompts/QtPrompts.h"
#include "reports/StatisticsController.h"
#include "users/UsersController.h"

#include "app/Application.h"

#include <QObject>

#include <optional>

namespace taviro {

class Clock;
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
    bool start();
    bool hasEnded() const { return m_ended; }

    // Runs the exit rules for the way the program was asked to end; unless the person cancels,
    // the window and the tray icon go and finished() follows. An end from outside that arrives
    // while the exit question is open closes the question and ends the program.
    ExitDecision requestExit(ExitReason mode);

    MainWindow& window() { return m_window; }
    Application& core() { return m_core; }
    MainWindowController& controller() { return m_controller; }
    StatisticsController& statistics() { return m_statistics; }
    UsersController& users() { return m_users; }

signals:
    // The program has ended its work and its event loop may stop.
    void finished();

private:
    ExitDecision runExitRules(ExitReason mode);

    SettingsStore& m_settings;
    QtPrompts m_prompts;
    Application m_core;
    MainWindow m_window;
    MainWindowController m_controller;
    StatisticsController m_statistics;
    UsersController m_users;
    bool m_asking = false;
    bool m_ended = false;
    std::optional<ExitReason> m_forcedWhileAsking;
};

} // namespace taviro
