#pragma once

#include <QObject>

namespace taviro {

class Application;
class Clock;
class MainWindow;

// Opens frmAddMissed from the "Usage Log" tab's button (after the supervisor password where users
// must be identified) and hands each session to the core; a session added clears the fields.
class AddMissedController : public QObject
{
    Q_OBJECT

public:
    AddMissedController(MainWindow& window, Application& core, const Clock& clock, QObject* parent = nullptr);

    void open();

private:
    MainWindow& m_window;
    Application& m_core;
    const Clock& m_clock;
};

} // namespace taviro
