#pragma once

#include "storage/usagelog/UsageLogRepairOutcome.h"

#include <QString>

namespace taviro {

// Mends a damaged usage log without giving up a row: the backup is copied into a fresh file and
// every row that can still be read from the damaged one is merged into it (by key, keeping the
// larger figures). Without a readable backup the fresh file holds what could be read. The
// damaged file (or whatever stood at its name) is kept aside, and the fresh file takes its name
// in one step; the backup itself is only read.
class UsageLogRescue
{
public:
    // Never throws; a failure leaves every file as it was.
    static RepairOutcome run(const QString& path, const QString& key, const QString& reason = {});
};

} // namespace taviro
