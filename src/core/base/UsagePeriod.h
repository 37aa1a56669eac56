#pragma once

namespace taviro {

// The four periods of figures, limits and totals, in their stored digit order.
enum class UsagePeriod
{
    Session = 0,
    Daily = 1,
    Monthly = 2,
    Total = 3
};
enum class UsageKind
{
    Time = 0,
    Data = 1
};

} // namespace taviro
