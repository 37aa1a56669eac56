/*
 * Maps each usage period to its figures in a StatusFigures and compares them with thresholds.
 * checkThresholds gives one result per threshold, in input order; configuredLimits turns the
 * account's set limits into thresholds; anyPassed tells whether any result passed.
 */
#include "cli/AlertCheck.h"

namespace taviro {

namespace {

// Null when the status lacks the part that holds the period: no running session, or no account
// figures.
const PeriodFigures* periodIn(const StatusFigures& status, UsagePeriod period)
{
    switch (period) {
    case UsagePeriod::Session:
        return status.session ? &*status.session : nullptr;
    case UsagePeriod::Daily:
        return status.figures ? &status.figures->today : nullptr;
    case UsagePeriod::Monthly:
        return status.figures ? &status.figures->month : nullptr;
    case UsagePeriod::Total:
        return status.figures ? &status.figures->total : nullptr;
    }
    return nullptr;
}

} // namespace

QList<AlertResult> checkThresholds(const StatusFigures& status, const QList<AlertThreshold>& thresholds)
{
    QList<AlertResult> results;
    for (const AlertThreshold& threshold : thresholds) {
        const PeriodFigures* figures = periodIn(status, threshold.period);
        const qint64 used =
            figures ? (threshold.kind == UsageKind::Time ? figures->seconds : figures->bytes) : 0;
        results.append({threshold, used, used >= threshold.amount});
    }
    return results;
}

QList<AlertThreshold> configuredLimits(const StatusFigures& status)
{
    QList<AlertThreshold> thresholds;
    for (const UsagePeriod period :
         {UsagePeriod::Session, UsagePeriod::Daily, UsagePeriod::Monthly, UsagePeriod::Total}) {
        const PeriodFigures* figures = periodIn(status, period);
        // Without a running session its limits are skipped; the other periods fall out through the
        // null checks below.
        if (!figures && period == UsagePeriod::Session) {
            continue;
        }
        if (figures && figures->limitSeconds) {
            thresholds.append({period, UsageKind::Time, *figures->limitSeconds});
        }
        if (figures && figures->limitBytes) {
            thresholds.append({period, UsageKind::Data, *figures->limitBytes});
        }
    }
    return thresholds;
}

bool anyPassed(const QList<AlertResult>& results)
{
    for (const AlertResult& result : results) {
        if (result.passed) {
            return true;
        }
    }
    return false;
}

} // namespace taviro
