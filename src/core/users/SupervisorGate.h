#pragma once

#include <QtGlobal>

namespace taviro {

// Asks for the supervisor password before a guarded action. Until users are built nobody can give
// it, so a guarded action is refused.
class SupervisorGate
{
public:
    virtual ~SupervisorGate() = default;
    // True when the right password was given; with `countdown`, it must come within 30 seconds or
    // the line is hung up.
    virtual bool askSupervisorPassword(bool countdown = false)
    {
        Q_UNUSED(countdown);
        return false;
    }
};

} // namespace taviro
