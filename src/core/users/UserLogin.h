#pragma once

#include "users/LoginAnswer.h"

namespace taviro {

class LoginThrottle;
class UserStore;

// The checks of the login dialog: a user logging in, or the supervisor giving the password for a
// guarded action (the name then fixed to "Supervisor"). The supervisor cannot log in as a user.
class UserLogin
{
public:
    UserLogin(UserStore& store, LoginThrottle& throttle);

    LoginAnswer submit(const QString& name, const QString& password, bool supervisorPrompt);

private:
    UserStore& m_store;
    LoginThrottle& m_throttle;
};

} // namespace taviro
