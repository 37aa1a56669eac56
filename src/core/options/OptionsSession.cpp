/*
 * Guards the options: they open freely without user identification, and otherwise only after the
 * supervisor password is asked. Closing them rechecks the time and data limits and shows the
 * account cost.
 */
#include "options/OptionsSession.h"

#include "session/MonitorHooks.h"
#include "users/Supervision.h"

namespace taviro {

OptionsSession::OptionsSession(const Supervision& supervision, MonitorHooks& hooks)
    : m_supervision(supervision)
    , m_hooks(hooks)
{}

bool OptionsSession::mayOpen()
{
    return !m_supervision.usersEnabled() || m_hooks.supervisor().askSupervisorPassword(false);
}

void OptionsSession::closed()
{
    m_hooks.limits().checkTimeLimits();
    m_hooks.limits().checkDataLimits();
    m_hooks.cost().showAccountCost(true);
}

} // namespace taviro
