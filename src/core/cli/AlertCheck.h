#pragma once

#include "base/UsagePeriod.h"
#include "cli/StatusFigures.h"

#include <QList>

namespace taviro {

// A limit to test the figures against: seconds for time, bytes for data.
struct AlertThreshold
{
    UsagePeriod period = UsagePeriod::Daily;
    UsageKind kind = UsageKind::Data;
    qint64 amount = 0;
};

struct AlertResult
{
    AlertThreshold threshold;
    qint64 used = 0;
    // Reached counts as passed, as the program stops at a limit once it is reached.
    bool passed = false;
};

// Tests each threshold against the status's figures; a session threshold while offline uses 0.
QList<AlertResult> checkThresholds(const StatusFigures& status, const QList<AlertThreshold>& thresholds);
// The account's own limits as thresholds, for `status --alert`.
QList<AlertThreshold> configuredLimits(const StatusFigures& status);
bool anyPassed(const QList<AlertResult>& results);

} // namespace taviro
