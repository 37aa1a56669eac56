/*
 * Recomputes the totals, then runs what depends on them in a fixed order: limit warnings re-armed
 * and checked for each period, the account cost, and the user's permission.
 */
#include "session/TotalsRefresh.h"

#include "accounts/UsageTotals.h"
#include "session/MonitorHooks.h"

namespace taviro {

TotalsRefresh::TotalsRefresh(UsageTotals& totals, const UsageFigures& figures, MonitorHooks& hooks)
    : m_totals(totals)
    , m_figures(figures)
    , m_hooks(hooks)
{}

void TotalsRefresh::refreshTotals(bool full)
{
    m_hooks.limits().armWarnings();
    m_totals.refreshTotals();
    for (const UsagePeriod period : {UsagePeriod::Daily, UsagePeriod::Monthly, UsagePeriod::Total}) {
        // Time and data are warned of in separate calls, each passing 0 for the other figure.
        m_hooks.limits().warnOfLimit(true, period, m_figures.number(period, UsageKind::Time), 0);
        m_hooks.limits().warnOfLimit(false, period, 0, m_figures.number(period, UsageKind::Data));
    }
    m_hooks.cost().showAccountCost(full);
    m_hooks.permissions().checkUserPermission();
}

} // namespace taviro
