/*
 * Chooses how the forced login is shown. A notification is used when the window is hidden, the
 * countdown setting is on and notifications are available; otherwise the login dialog is used,
 * with the window brought back first. In both paths, a window restored for the login goes back to
 * the tray afterwards.
 */
#include "users/DesktopLoginGate.h"

#include "main/MainWindow.h"
#include "users/LoginController.h"

#include "prompts/DesktopNotifications.h"
#include "storage/settings/UsersSettings.h"

namespace taviro {

DesktopLoginGate::DesktopLoginGate(LoginController& login, SettingsStore& settings, MainWindow* window)
    : m_login(login)
    , m_settings(settings)
    , m_window(window)
{}

void DesktopLoginGate::forceLogin()
{
    // Hidden means not visible or minimised; with no window, nothing counts as hidden.
    const bool hidden = m_window && (!m_window->isVisible() || m_window->isMinimized());
    const bool countdown = UsersSettings(m_settings).forceLogin();
    if (hidden && countdown && m_notifications && m_notifications->isAvailable()) {
        bool restored = false;
        // The callback brings the window back only when the notification asks for it, and restored
        // records whether it did.
        const std::optional<bool> answered = m_login.runNotified(*m_notifications, [this, &restored] {
            if (m_window) {
                m_window->restoreMainWindow();
                restored = true;
            }
        });
        // An empty answer falls through to the dialog below.
        if (answered) {
            if (restored && m_window) {
                m_window->minimiseToTray();
            }
            return;
        }
    }
    // For the dialog, the window is brought back whenever it was hidden.
    const bool restored = hidden;
    if (restored) {
        m_window->restoreMainWindow();
    }
    m_login.run(LoginController::Purpose::ForcedLogin, countdown);
    if (restored && m_window) {
        m_window->minimiseToTray();
    }
}

} // namespace taviro
