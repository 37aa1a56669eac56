#pragma once

// The log of past sessions that the desktop benchmarks start from: the rows of BenchLogs.h, eight
// a day, the last of them the day before `today`; filled once and kept in the build folder.
#include "BenchLogs.h"
#include "CachedUsageLog.h"

#include <QFile>

namespace taviro::bench {

inline SessionRow PastRow(qint64 number, qint64 rows, const QDate& today)
{
    SessionRow row = NumberedRow(number);
    row.Date = today.addDays(-1 - rows / RowsPerDay + number / RowsPerDay);
    return row;
}

// Copies a log of `rows` past sessions to target.
inline bool CopyPastSessionsLog(qint64 rows, const QDate& today, const QString& target)
{
    return QFile::copy(cachedUsageLog(QStringLiteral("startup-rows"), rows,
                                      [rows, today](qint64 number) { return PastRow(number, rows, today); }),
                       target);
}

} // namespace taviro::bench
