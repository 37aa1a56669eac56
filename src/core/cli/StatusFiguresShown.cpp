/*
 * Copies the status another Taviro reported into the window's figure objects. Seconds are turned
 * into hours and bytes into megabytes, and a period, costs or plan that was not reported is set to
 * zero, to an empty remaining amount, to cleared costs or to a default plan.
 */
#include "cli/StatusFiguresShown.h"

#include "accounts/CostFigures.h"
#include "accounts/MonthPlans.h"
#include "accounts/RemainingFigures.h"
#include "accounts/UsageFigures.h"
#include "cli/MachineValues.h"
#include "cli/StatusFigures.h"

namespace taviro {

void showStatusFigures(const StatusFigures& status, UsageFigures& figures, RemainingFigures& remaining,
                       CostFigures& costs)
{
    // 5400 seconds show as 1.5 hours and 524,288,000 bytes as 500 megabytes.
    const auto setPeriod = [&](UsagePeriod period, const PeriodFigures* shown) {
        figures.setNumber(period, UsageKind::Time, shown ? hoursOf(shown->seconds) : 0);
        figures.setNumber(period, UsageKind::Data, shown ? megabytesOf(shown->bytes) : 0);
        remaining.set(period, UsageKind::Time, shown ? shown->remainingTime : RemainingFigures::Remaining{});
        remaining.set(period, UsageKind::Data, shown ? shown->remainingData : RemainingFigures::Remaining{});
    };
    setPeriod(UsagePeriod::Session, status.session ? &*status.session : nullptr);
    // Without account figures the day, month and total are zeroed and the costs cleared, even
    // while a session is reported.
    const AccountFigures* account = status.figures ? &*status.figures : nullptr;
    setPeriod(UsagePeriod::Daily, account ? &account->today : nullptr);
    setPeriod(UsagePeriod::Monthly, account ? &account->month : nullptr);
    setPeriod(UsagePeriod::Total, account ? &account->total : nullptr);
    if (account) {
        costs.setCosts(account->costs.account, account->costs.phone);
    } else {
        costs.clear();
    }
}

void showStatusPlans(const StatusFigures& status, MonthPlans& plans)
{
    plans.set(status.timePlan.value_or(MonthPlan{}), status.dataPlan.value_or(MonthPlan{}));
}

} // namespace taviro
