#include "users/DesktopLoginGate.h"

#include "main/MainWindow.h"
#include "users/LoginController.h"

#include "storage/settings/UsersSettings.h"

namespace taviro {

DesktopLoginGate::DesktopLoginGate(LoginController& login, SettingsStore& settings, MainWindow* window)
    : m_login(login)
    , m_settings(settings)
    , m_window(window)
{}

void DesktopLoginGate::forceLogin()
{
    const bool restored = m_window && (!m_window->isVisible() || m_window->isMinimized());
    if (restored) {
        m_window->restoreMainWindow();
    }
    m_login.run(LoginController::Purpose::ForcedLogin, UsersSettings(m_settings).forceLogin());
    if (restored && m_window) {
        m_window->minimiseToTray();
    }
}

} // namespace taviro
