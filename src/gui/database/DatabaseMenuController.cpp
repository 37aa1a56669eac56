/*
 * Ties the main window's "db" button, the DBase menu and the core's database commands together: a
 * click pops the menu up, a chosen item goes through run to one DatabaseCommands call, and the
 * core's signals flow back into the window. A replaced log refreshes the "Not recording" line from
 * the core's reason, and each change of background work shows or clears a status line through
 * setLogWork.
 */
#include "database/DatabaseMenuController.h"

#include "main/MainWindow.h"

#include "app/Application.h"

namespace taviro {

DatabaseMenuController::DatabaseMenuController(MainWindow& window, Application& core, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_core(core)
    , m_menu(&window)
{
    // The window supplies a global position, which puts the menu just below the button.
    connect(&m_window, &MainWindow::databaseMenuRequested, this,
            [this](const QPoint& position) { m_menu.popup(position); });
    connect(&m_menu, &DatabaseMenu::chosen, this, &DatabaseMenuController::run);
    // A log opened, restored or replaced may change whether recording is possible, so the reason
    // is read again from the core each time.
    connect(&m_core.databaseCommands(), &DatabaseCommands::logReplaced, this,
            [this] { m_window.setNotRecording(m_core.notRecordingReason()); });
    // The window goes on while a backup or a repair's check runs, and says so.
    m_core.databaseCommands().setWorkOnWorkers(true);
    connect(&m_core.databaseCommands(), &DatabaseCommands::workChanged, this,
            &DatabaseMenuController::showWork);
}

void DatabaseMenuController::showWork()
{
    switch (m_core.databaseCommands().work()) {
    case DatabaseCommands::Work::None:
        // An empty headline makes the window re-enable the log commands and bring back the
        // not-recording line.
        m_window.setLogWork({});
        break;
    case DatabaseCommands::Work::BackingUp:
        m_window.setLogWork(MainWindow::logBeingBackedUpText(),
                            tr("as asked from the DBase menu. Recording goes on meanwhile."));
        break;
    case DatabaseCommands::Work::Checking:
        m_window.setLogWork(MainWindow::logBeingCheckedText(),
                            tr("every page is read for the repair asked from the DBase menu. Recording "
                               "goes on meanwhile."));
        break;
    }
}

// Each item maps to exactly one core command; being public, it can also be called without the
// menu.
void DatabaseMenuController::run(DatabaseMenu::Item item)
{
    DatabaseCommands& commands = m_core.databaseCommands();
    switch (item) {
    case DatabaseMenu::Location:
        commands.showLocation();
        break;
    case DatabaseMenu::OpenNew:
        commands.openNewDatabase();
        break;
    case DatabaseMenu::Backup:
        commands.backupNow();
        break;
    case DatabaseMenu::Restore:
        commands.restoreBackup();
        break;
    case DatabaseMenu::Repair:
        commands.repair();
        break;
    case DatabaseMenu::RemoveObsolete:
        commands.removeObsoleteRecords();
        break;
    }
}

} // namespace taviro
