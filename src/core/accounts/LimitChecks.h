#pragma once

#include "accounts/UsageFigures.h"

namespace taviro {

// The limit checks and warnings of an account. The monitor calls them at fixed moments; until
// limits are built they do nothing.
class LimitChecks
{
public:
    virtual ~LimitChecks() = default;

    // A refresh of the totals begins: at most one limit warning may be shown from here on.
    virtual void armWarnings() {}
    virtual void checkTimeLimits() {}
    virtual void checkDataLimits() {}
    // Asked before a dial: true when the account may be dialled (within its limits, or over them
    // with the supervisor's consent).
    virtual bool confirmConnectOverLimit() { return true; }
    // A figure of `period` has been worked out; warns when it nears or passes its limit.
    virtual void warnOfLimit(bool isTime, UsagePeriod period, double hours, double megabytes)
    {
        Q_UNUSED(isTime)
        Q_UNUSED(period)
        Q_UNUSED(hours)
        Q_UNUSED(megabytes)
    }
    // The figures have moved on since the last check (each second while online): the remaining
    // amounts shown move with them. Whether a limit is passed is still decided by the checks.
    virtual void followFigures() {}
    // The session's remaining amounts are forgotten (a new segment or no session).
    virtual void clearSessionRemaining() {}
};

} // namespace taviro
