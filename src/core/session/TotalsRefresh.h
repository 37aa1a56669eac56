#pragma once

namespace taviro {

class MonitorHooks;
class UsageFigures;
class UsageTotals;

// A refresh of the totals and what follows from it: the limit warnings of each period, the cost
// and the user's permission, in that order.
class TotalsRefresh
{
public:
    TotalsRefresh(UsageTotals& totals, const UsageFigures& figures, MonitorHooks& hooks);

    // `full` passes through to the cost: true at a session start and an account change.
    void refreshTotals(bool full);

private:
    UsageTotals& m_totals;
    const UsageFigures& m_figures;
    MonitorHooks& m_hooks;
};

} // namespace taviro
