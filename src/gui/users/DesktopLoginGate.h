#pragma once

#include "users/LoginGate.h"

#include <QPointer>

namespace taviro {

class DesktopNotifications;
class LoginController;
class MainWindow;
class SettingsStore;

// The login forced on going online with nobody logged in: the window comes back from the tray for
// it, the dialog stays on top, and with "ForceLogin" a countdown hangs up the line at zero. Where
// the desktop shows notifications, a countdown asked for while the window is hidden comes as one.
class DesktopLoginGate final : public LoginGate
{
public:
    DesktopLoginGate(LoginController& login, SettingsStore& settings, MainWindow* window);

    void forceLogin() override;
    void setNotifications(DesktopNotifications* notifications) { m_notifications = notifications; }

private:
    LoginController& m_login;
    SettingsStore& m_settings;
    QPointer<MainWindow> m_window;
    DesktopNotifications* m_notifications = nullptr;
};

} // namespace taviro
