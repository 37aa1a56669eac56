/*
 * Asks for the supervisor password through the login dialog, passing countdown on, and returns the
 * result of LoginController::run.
 */
#include "users/DesktopSupervisorGate.h"

#include "users/LoginController.h"

namespace taviro {

DesktopSupervisorGate::DesktopSupervisorGate(LoginController& login)
    : m_login(login)
{}

bool DesktopSupervisorGate::askSupervisorPassword(bool countdown)
{
    return m_login.run(LoginController::Purpose::SupervisorPassword, countdown);
}

} // namespace taviro
