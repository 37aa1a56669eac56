#pragma once

#include "main/RunningRowFont.h"

#include "accounts/UsageFigures.h"
#include "models/ConnectCommands.h"
#include "models/HistoryModel.h"
#include "storage/settings/ViewDefaults.h"

#include <QObject>

namespace taviro {

class Application;
class MainWindow;

// Binds the main window to the running program: the panel shows the monitor's figures and state,
// the history list is the log's model with the running line in bold, and the window's requests
// (choose an account, connect, disconnect, sort, show the details) go to the core's commands.
class MainWindowController : public QObject
{
    Q_OBJECT

public:
    MainWindowController(MainWindow& window, Application& core, QObject* parent = nullptr);

    // What the window shows once the program has started: the accounts, the users flag, the
    // history list and the saved view choices. Each part that fails is reported and the next one
    // is filled.
    void loadWindow();

    HistoryModel& history() { return m_history; }
    ConnectCommands& commands() { return m_commands; }

private:
    void bindPanel();
    void bindCommands();
    void bindHistory();
    void showFigure(UsagePeriod period, UsageKind kind);
    void showRemaining(UsagePeriod period, UsageKind kind);
    void showCosts();
    void showUserFigures();
    void showOnline(bool online);
    void chooseAccount(const QString& entryName);
    // Offline, the figures of the account used last (or the first one listed).
    void chooseStartingAccount();
    // The log's check on its worker: said while it runs; at its end the figures read afresh.
    void showLogCheck();
    void showLogWork();
    void disconnect();
    // The account list and Connect while offline, Disconnect while online.
    void showConnectedControls();
    void sortHistory(int column);
    void fillHistory(const QString& errorMessage);
    void showSortColumn();
    void sizeHistoryColumns();

    MainWindow& m_window;
    Application& m_core;
    ViewDefaults m_viewDefaults;
    ConnectCommands m_commands;
    HistoryModel m_history;
    RunningRowFont m_historyView;
    QStringList m_entries;
};

} // namespace taviro
