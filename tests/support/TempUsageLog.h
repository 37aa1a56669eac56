#pragma once

#include "TempProfile.h"

#include "storage/usagelog/UsageLog.h"

namespace taviro {

// A fresh, empty encrypted usage log in a temporary profile folder, open for one test.
class TempUsageLog
{
public:
    static inline const QString Key = QStringLiteral("Rb8Vq-Ge");

    TempUsageLog() { log.open(profile.filePath(QStringLiteral("Taviro3.mdb")), Key); }

    TempProfile profile;
    UsageLog log;
};

} // namespace taviro
