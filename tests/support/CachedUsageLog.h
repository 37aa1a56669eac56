#pragma once

#include "storage/usagelog/SessionRow.h"

#include <QString>

#include <functional>

namespace taviro {

// A large usage log built once and kept in the build folder (tests/cache/), since filling a
// million rows takes tens of seconds; callers copy it. `row` gives the row numbered 0 to rows - 1,
// in the order of their keys. Returns the kept file's path.
QString cachedUsageLog(const QString& name, qint64 rows, const std::function<SessionRow(qint64)>& row);

// Eight sessions a day on "Home ISP" by "World", each 1.5 hours and 12 MB, the newest on 13 March
// 2026 (the day before the rigs' today), kept as above.
QString cachedPastSessions(qint64 rows);

} // namespace taviro
