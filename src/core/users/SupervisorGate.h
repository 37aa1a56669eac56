#pragma once

namespace taviro {

// Asks for the supervisor password before a guarded action. Until users are built nobody can give
// it, so a guarded action is refused.
class SupervisorGate
{
public:
    virtual ~SupervisorGate() = default;
    // True when the right password was given.
    virtual bool askSupervisorPassword() { return false; }
};

} // namespace taviro
