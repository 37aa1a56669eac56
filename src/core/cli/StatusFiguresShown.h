#pragma once

namespace taviro {

class CostFigures;
class RemainingFigures;
class UsageFigures;
struct StatusFigures;

// Sets the window's figure objects from what another Taviro reported: the session's, the day's,
// the month's and all time's figures with what remains of their limits, and the account's costs;
// zeros where nothing was reported.
void showStatusFigures(const StatusFigures& status, UsageFigures& figures, RemainingFigures& remaining,
                       CostFigures& costs);

} // namespace taviro
