#pragma once

#include "base/UsagePeriod.h"
#include "storage/usagelog/SessionRow.h"

#include <QDateTime>
#include <QString>

namespace taviro {

// The names and values the JSON and the CSV share, so both say the same thing.

// "session", "today", "month", "total".
QString periodName(UsagePeriod period);
// "time", "data".
QString kindName(UsageKind kind);
// An ISO day, or an empty text for an invalid one.
QString isoDate(const QDate& date);
QString isoDateTime(const QDateTime& moment);
// A row's start and end as moments; a segment that ends before it starts has run past midnight.
QDateTime rowStart(const SessionRow& row);
QDateTime rowEnd(const SessionRow& row);

} // namespace taviro
