#pragma once

#include "database/DatabaseMenu.h"

#include <QObject>

namespace taviro {

class Application;
class MainWindow;

// Opens the "DBase" menu under the toolbar's button and runs the chosen command in the core; a log
// opened or restored clears "Not recording".
class DatabaseMenuController : public QObject
{
    Q_OBJECT

public:
    DatabaseMenuController(MainWindow& window, Application& core, QObject* parent = nullptr);

    DatabaseMenu& menu() { return m_menu; }
    void run(DatabaseMenu::Item item);

private:
    void showWork();

    MainWindow& m_window;
    Application& m_core;
    DatabaseMenu m_menu;
};

} // namespace taviro
