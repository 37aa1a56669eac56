#pragma once

#include <QString>

namespace taviro {

class SqliteConnection;

// The layout of the usage log: the table TimeLog with its seven columns in their stored order,
// the unique key on (Date, TimeLogOn) that finds the running row, and the indexes that keep the
// sums of a period for one account or one user, and every order of the history list, independent
// of the table's size. Each account's all-time sums are kept by triggers in TimeLogAccountTotals,
// so that its total costs the same however many rows it has, whichever connection writes them.
class UsageLogSchema
{
public:
    // Creates the table, its indexes and the account totals in one transaction.
    static void create(SqliteConnection& database);
    // Adds the account totals to a log made before they existed, summed from its rows: takes a
    // while on a large log, once.
    static void addMissingAccountTotals(SqliteConnection& database);
    // Sums the account totals afresh from the rows, in the caller's transaction.
    static void rebuildAccountTotals(SqliteConnection& database);
    static bool isAccountTotalsTable(const QString& name);
    // Adds the indexes of the history list to a log made before they existed. Takes a while on a
    // large log, once; never fails.
    static void addMissingIndexes(SqliteConnection& database);
    // True for a database that holds nothing yet (a file that was just created).
    static bool isEmpty(SqliteConnection& database);
    // The number of columns of TimeLog, or 0 when the table does not exist.
    static int timeLogColumnCount(SqliteConnection& database);
};

} // namespace taviro
