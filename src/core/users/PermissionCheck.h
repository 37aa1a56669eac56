#pragma once

namespace taviro {

// Whether the user logged in may be online now; runs after every refresh of the totals and before
// a dial. Allows everything until users are built.
class PermissionCheck
{
public:
    virtual ~PermissionCheck() = default;
    // True when the user may use the Internet now; a refusal explains itself.
    virtual bool checkUserPermission() { return true; }
};

} // namespace taviro
