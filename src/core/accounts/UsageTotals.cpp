#include "accounts/UsageTotals.h"

#include "accounts/AccountMonth.h"
#include "accounts/AccountSettings.h"
#include "monitor/Clock.h"
#include "monitor/MonitorHooks.h"
#include "monitor/MonitorState.h"
#include "storage/UsageLog.h"

namespace taviro {

UsageTotals::UsageTotals(const MonitorState& state, const Clock& clock, const SettingsStore& settings,
                         const UsageLog& log, UsageFigures& figures, MonitorHooks& hooks)
    : m_state(state)
    , m_clock(clock)
    , m_settings(settings)
    , m_log(log)
    , m_figures(figures)
    , m_hooks(hooks)
{}

void UsageTotals::RefreshTotals(bool full)
{
    m_hooks.limits().armWarnings();
    const QDate today = m_clock.now().date();
    showPeriod(UsagePeriod::Daily, today, today);
    const AccountMonth month =
        AccountMonth::containing(today, AccountSettings(m_settings, m_state.CurrentAccount).startOfMonth());
    showPeriod(UsagePeriod::Monthly, month.first, month.last);
    showPeriod(UsagePeriod::Total, QDate(), QDate());
    m_hooks.cost().ShowAccountCost(full);
    m_hooks.permissions().CheckUserPermission();
}

void UsageTotals::showPeriod(UsagePeriod period, const QDate& from, const QDate& to)
{
    const UsageSums sums = m_log.sumsForAccount(m_state.CurrentAccount, from, to);
    m_figures.setNumber(period, UsageKind::Time, sums.hours);
    m_hooks.limits().WarnOfLimit(true, period, sums.hours, 0);
    m_figures.setNumber(period, UsageKind::Data, sums.megabytes);
    m_hooks.limits().WarnOfLimit(false, period, 0, sums.megabytes);
}

} // namespace taviro
