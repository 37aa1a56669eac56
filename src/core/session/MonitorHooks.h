#pragma once

#include "accounts/AccountCostDisplay.h"
#include "accounts/LimitChecks.h"
#include "users/LoginGate.h"
#include "users/PermissionCheck.h"
#include "users/SupervisorGate.h"

#include <memory>

namespace taviro {

// The parts that the monitor and the recorder call into but that other parts of the program
// provide: limits, costs, permissions, the login and the supervisor password. Each does nothing until it is
// plugged in.
class MonitorHooks
{
public:
    MonitorHooks()
        : m_limits(std::make_unique<LimitChecks>())
        , m_cost(std::make_unique<AccountCostDisplay>())
        , m_permissions(std::make_unique<PermissionCheck>())
        , m_login(std::make_unique<LoginGate>())
        , m_supervisor(std::make_unique<SupervisorGate>())
    {}

    LimitChecks& limits() const { return *m_limits; }
    AccountCostDisplay& cost() const { return *m_cost; }
    PermissionCheck& permissions() const { return *m_permissions; }
    LoginGate& login() const { return *m_login; }
    SupervisorGate& supervisor() const { return *m_supervisor; }

    void setLimits(std::unique_ptr<LimitChecks> limits) { m_limits = std::move(limits); }
    void setCost(std::unique_ptr<AccountCostDisplay> cost) { m_cost = std::move(cost); }
    void setPermissions(std::unique_ptr<PermissionCheck> permissions)
    {
        m_permissions = std::move(permissions);
    }
    void setLogin(std::unique_ptr<LoginGate> login) { m_login = std::move(login); }
    void setSupervisor(std::unique_ptr<SupervisorGate> supervisor) { m_supervisor = std::move(supervisor); }

private:
    std::unique_ptr<LimitChecks> m_limits;
    std::unique_ptr<AccountCostDisplay> m_cost;
    std::unique_ptr<PermissionCheck> m_permissions;
    std::unique_ptr<LoginGate> m_login;
    std::unique_ptr<SupervisorGate> m_supervisor;
};

} // namespace taviro
