#pragma once

#include "database/DatabaseMenu.h"

#include <QObject>

namespace taviro {

class Application;
class HistoryModel;
class MainWindow;
class Prompts;
class ServiceLoginController;
class SystemServiceClient;
struct ServiceReply;

// The main window as the client of the system service, which records for the whole machine: the
// panel and the tray show the service's figures (through the core's figure objects, which the main
// controller shows), Connect, Disconnect and "User..." are calls to it, and its questions (the
// usage limit, the login, the supervisor's password) and warnings open the usual dialogs, whose
// answers go back to it. This program records nothing and writes nothing to the service's files.
class SystemClientController : public QObject
{
    Q_OBJECT

public:
    SystemClientController(MainWindow& window, HistoryModel& history, Application& core, Prompts& prompts,
                           SystemServiceClient& service, ServiceLoginController& login,
                           QObject* parent = nullptr);

    // Fills the window once; the service's signals keep it current.
    void loadWindow();

    static QString recordedBySystemServiceText();
    static QString systemServiceStoppedText();
    static QString serviceKeepsTheLogText();
    static QString restoreQuestionText();
    static QString missedSessionsRefusedText();

    // The "DBase" menu's Backup, Restore (of the log's own backup), Repair and Remove Obsolete
    // Records, with the supervisor's password, run by the service; Location and Open New would
    // change which log it keeps, an administrator's matter.
    void runDatabaseCommand(DatabaseMenu::Item item);

private:
    void bindWindow();
    void bindService();
    void showSession();
    void fillHistory();
    void showService(bool runs);
    void connectTo(const QString& entry);
    void disconnect();
    void logIn();
    void askUsageLimit(const QString& title, const QString& text, bool countdown);
    // A failed call's message.
    void tellFailure(const ServiceReply& reply);

    MainWindow& m_window;
    HistoryModel& m_history;
    Application& m_core;
    Prompts& m_prompts;
    SystemServiceClient& m_service;
    ServiceLoginController& m_login;
    // As the service last said; "User..." is offered only then.
    bool m_usersRequired = false;
};

} // namespace taviro
