#pragma once

#include "MockClock.h"
#include "accounts/LimitChecks.h"

#include <QList>

namespace taviro {

// Limit checks that only note when the monitor calls them.
class RecordingLimits final : public LimitChecks
{
public:
    explicit RecordingLimits(const MockClock& clock)
        : m_clock(clock)
    {}

    void armWarnings() override { refreshSeconds.append(m_clock.now().time().second()); }
    void checkTimeLimits() override { ++timeChecks; }
    void checkDataLimits() override { ++dataChecks; }
    void warnOfLimit(bool isTime, UsagePeriod period, double hours, double megabytes) override
    {
        warnings.append({isTime, period, hours, megabytes});
    }

    struct Warning
    {
        bool isTime;
        UsagePeriod period;
        double hours;
        double megabytes;
    };

    // The clock's second at the start of each refresh of the totals.
    QList<int> refreshSeconds;
    int timeChecks = 0;
    int dataChecks = 0;
    QList<Warning> warnings;

private:
    const MockClock& m_clock;
};

} // namespace taviro
