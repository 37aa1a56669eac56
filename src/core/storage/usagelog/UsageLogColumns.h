#pragma once

#include "storage/usagelog/SessionRow.h"

#include <QString>

namespace taviro {

class SqliteStatement;

// How the values of a session row are stored: dates as ISO text (YYYY-MM-DD), times of day as
// HH:MM:SS, the figures as REAL or NULL while a row has not been updated yet.
QString storedDate(const QDate& date);
QString storedTime(const QTime& time);

// Binds the seven columns in their stored order, starting at the parameter firstIndex.
void bindSessionRow(SqliteStatement& statement, int firstIndex, const SessionRow& row);
// Reads the seven columns in their stored order from the current row of a statement.
SessionRow readSessionRow(const SqliteStatement& statement);

} // namespace taviro
