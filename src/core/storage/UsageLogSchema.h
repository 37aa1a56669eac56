#pragma once

namespace taviro {

class SqliteConnection;

// The layout of the usage log: the table TimeLog with its seven columns in their stored order,
// the unique key on (Date, TimeLogOn) that finds the running row, and the indexes that keep the
// sums of a period for one account or one user independent of the table's size.
class UsageLogSchema
{
public:
    // Creates the table and its indexes in one transaction.
    static void Create(SqliteConnection& database);
    // True for a database that holds nothing yet (a file that was just created).
    static bool IsEmpty(SqliteConnection& database);
    // The number of columns of TimeLog, or 0 when the table does not exist.
    static int TimeLogColumnCount(SqliteConnection& database);
};

} // namespace taviro
