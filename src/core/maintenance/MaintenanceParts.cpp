#include "maintenance/MaintenanceParts.h"

#include "session/MonitorHooks.h"
#include "users/Supervision.h"

namespace taviro {

bool supervisorAllows(const MaintenanceParts& parts)
{
    if (!parts.supervision.usersEnabled()) {
        return true;
    }
    const bool confirmed = parts.hooks.supervisor().askSupervisorPassword();
    parts.supervision.setSupervisorConfirmed(confirmed);
    return confirmed;
}

} // namespace taviro
