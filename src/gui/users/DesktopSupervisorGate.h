#pragma once

#include "users/SupervisorGate.h"

namespace taviro {

class LoginController;

// The supervisor's password asked for through the login dialog. With no supervisor password
// stored, nothing typed is accepted.
class DesktopSupervisorGate final : public SupervisorGate
{
public:
    explicit DesktopSupervisorGate(LoginController& login);

    bool askSupervisorPassword(bool countdown) override;

private:
    LoginController& m_login;
};

} // namespace taviro
