#pragma once

#include "users/AddUserController.h"
#include "users/LoginController.h"

#include <QObject>

namespace taviro {

class Application;
class DesktopNotifications;
class MainWindow;
class Prompts;

// Supervision on the desktop: puts the login dialog behind the forced login and every supervisor
// prompt, and makes the toolbar's "User..." button log a user in while users must identify
// themselves. Where nobody can see a dialog, supervision is only reported.
class UsersController : public QObject
{
    Q_OBJECT

public:
    UsersController(Application& core, Prompts& prompts, MainWindow& window, QObject* parent = nullptr);

    // Call once the program has started (the users flag is read then).
    void loadWindow(bool attended);
    // Where the forced login's countdown goes while the window is hidden; set before loadWindow().
    void setNotifications(DesktopNotifications* notifications) { m_notifications = notifications; }

    LoginController& login() { return m_login; }
    AddUserController& addUser() { return m_addUser; }

private:
    Application& m_core;
    MainWindow& m_window;
    LoginController m_login;
    AddUserController m_addUser;
    DesktopNotifications* m_notifications = nullptr;
};

} // namespace taviro
