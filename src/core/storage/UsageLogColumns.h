#pragma once

#include "storage/SessionRow.h"

#include <QString>

namespace taviro {

class SqliteStatement;

// How the values of a session row are stored: dates as ISO text (YYYY-MM-DD), times of day as
// HH:MM:SS, the figures as REAL or NULL while a row has not been updated yet.
QString StoredDate(const QDate& date);
QString StoredTime(const QTime& time);

// Binds the seven columns in their stored order, starting at the parameter firstIndex.
void BindSessionRow(SqliteStatement& statement, int firstIndex, const SessionRow& row);
// Reads the seven columns in their stored order from the current row of a statement.
SessionRow ReadSessionRow(const SqliteStatement& statement);

} // namespace taviro
