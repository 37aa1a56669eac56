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
    connect(&m_window, &MainWindow::databaseMenuRequested, this,
            [this](const QPoint& position) { m_menu.popup(position); });
    connect(&m_menu, &DatabaseMenu::chosen, this, &DatabaseMenuController::run);
    connect(&m_core.databaseCommands(), &DatabaseCommands::logReplaced, this,
            [this] { m_window.setNotRecording(m_core.notRecordingReason()); });
}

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
