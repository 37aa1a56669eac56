#pragma once

namespace taviro {

class CostFigures;
class MonthPlans;
class RemainingFigures;
class UsageFigures;
struct StatusFigures;

// Sets the window's figure objects from what another Taviro reported: the session's, the day's,
// the month's and all time's figures with what remains of their limits, and the account's costs;
// zeros where nothing was reported.
void showStatusFigures(const StatusFigures& status, UsageFigures& figures, RemainingFigures& remaining,
                       CostFigures& costs);
// Sets today's allowance and the month's forecast from what another Taviro reported; none where
// nothing was.
void showStatusPlans(const StatusFigures& status, MonthPlans& plans);

} // namespace taviro
