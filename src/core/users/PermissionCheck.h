#pragma once

namespace taviro {

// Whether the user logged in may be online now; runs after every refresh of the totals. Does
// nothing until users are built.
class PermissionCheck
{
public:
    virtual ~PermissionCheck() = default;
    virtual void CheckUserPermission() {}
};

} // namespace taviro
