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
// The same as ISO texts, written directly (no time zone is looked up: a log of a million rows
// is written in a few seconds); the end is empty when the row has none.
QString rowStartText(const SessionRow& row);
QString rowEndText(const SessionRow& row);
// The same appended to text, for the log's rows: no text of its own is made for each value.
void appendIsoDate(QString& text, const QDate& date);
void appendRowStart(QString& text, const SessionRow& row);
// False (and nothing appended) when the row has no end.
bool appendRowEnd(QString& text, const SessionRow& row);
void appendNumber(QString& text, qint64 value);

} // namespace taviro
