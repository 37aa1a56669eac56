/*
 * Wires the desktop's LoginController to the main window and the core. The constructor sends the
 * User button to an ordinary login. loadWindow() installs the login and supervisor gates, or else
 * unattended supervision, then enables or disables the button.
 */
#include "users/UsersController.h"

#include "main/MainWindow.h"
#include "users/DesktopLoginGate.h"
#include "users/DesktopSupervisorGate.h"

#include "app/Application.h"

namespace taviro {

UsersController::UsersController(Application& core, Prompts& prompts, MainWindow& window, QObject* parent)
    : QObject(parent)
    , m_core(core)
    , m_window(window)
    , m_login(core, prompts, [&core](const QString& why) { core.hangUpQuietly(why); })
    , m_addUser(core.settings(), prompts)
{
    m_login.setParentWindow(&window);
    m_addUser.setParentWindow(&window);
    connect(&window, &MainWindow::userRequested, this,
            [this] { m_login.run(LoginController::Purpose::Login, false); });
}

void UsersController::loadWindow(bool attended)
{
    if (!attended) {
        m_core.superviseUnattended();
    } else {
        // Both gates hold a reference to m_login, so they must not outlive this controller.
        auto login = std::make_unique<DesktopLoginGate>(m_login, m_core.settings(), &m_window);
        login->setNotifications(m_notifications);
        m_core.hooks().setLogin(std::move(login));
        m_core.hooks().setSupervisor(std::make_unique<DesktopSupervisorGate>(m_login));
    }
    // The User command follows the users flag as it stands at this call.
    m_window.setCommandEnabled(MainWindow::Command::User, m_core.supervision().usersEnabled());
}

} // namespace taviro
