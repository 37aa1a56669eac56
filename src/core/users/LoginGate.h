#pragma once

#include <QString>

namespace taviro {

// Asks for a login when a session starts while user identification is on and nobody is logged
// in. Returns when the login is over; does nothing until users are built.
class LoginGate
{
public:
    virtual ~LoginGate() = default;
    virtual void forceLogin() {}
};

} // namespace taviro
