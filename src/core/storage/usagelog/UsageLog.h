#pragma once

#include "storage/usagelog/AccountUse.h"
#include "storage/usagelog/CategoryTotal.h"
#include "storage/usagelog/HistorySort.h"
#include "storage/usagelog/LogFilter.h"
#include "storage/usagelog/ReportSums.h"
#include "storage/usagelog/SessionRow.h"
#include "storage/usagelog/UsageAggregate.h"
#include "storage/usagelog/UsageFilter.h"
#include "storage/usagelog/UsageLogChange.h"
#include "storage/usagelog/UsageLogError.h"
#include "storage/usagelog/UsageLogNeighbours.h"
#include "storage/usagelog/UsageLogRepairOutcome.h"
#include "storage/usagelog/UsageLogSums.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace taviro {

class BackgroundBackup;
class SqliteConnection;

// The encrypted usage log: one row of the table TimeLog per session segment. Opening a file
// derives its key, which is slow, so the log keeps one connection open; operations that replace
// the file close and reopen it. Every failure throws UsageLogError and leaves the stored rows
// as they were.
class UsageLog
{
public:
    UsageLog();
    ~UsageLog();
    UsageLog(const UsageLog&) = delete;
    UsageLog& operator=(const UsageLog&) = delete;

    // The file of the "Database" setting when it names an existing file, else Taviro3.mdb in the
    // profile folder. The caller decides whether to store the result.
    static QString chooseDatabasePath(const QString& databaseSetting, const QString& profileFolder);
    // True when the file opens with the key and its TimeLog table has exactly seven columns,
    // whatever their names. Throws UsageLogError when the file cannot be opened.
    static bool isCurrentDatabase(const QString& path, const QString& key);
    // Checks the file's integrity. A sound file is left untouched; a damaged one is replaced by a
    // copy of its backup with every row that could still be read merged in, and the original is
    // kept beside it.
    // Never throws. A log that has the file open must use the member repair() instead.
    static RepairOutcome repair(const QString& path, const QString& key);

    // Opens the log, closing any other first. A file that does not exist yet is created (mode
    // 0600) with the empty table. `verified`: every page of the file was checked before (or it
    // was closed whole since), which lets a backup copy its bytes without reading them again.
    void open(const QString& path, const QString& key, bool verified = false);
    // For the log a program records into: written through a write-ahead log while it is open,
    // each commit on the disk with one sync; back to its rollback journal when closed. Other
    // opens (a backup read for a restore, a copy) leave the file's journal as it is.
    void useWriteAheadLog();
    // Opens an existing log for reading only, beside a recorder that writes it: nothing is created,
    // added or changed, and each read is one short statement. Throws Missing for no file.
    void openReadOnly(const QString& path, const QString& key);
    void close();
    bool isOpen() const;
    // Open for reading only (beside a recorder that writes it).
    bool isReadOnly() const;
    QString path() const;
    // The key the open log was opened with, for a second connection to the same file.
    QString key() const { return m_key; }
    // The file was known to be sound when it was opened, and no read of a usage log in this
    // program has met damage since.
    bool isVerified() const;
    // The backups of this log that run beside the tick, each on a connection of its own.
    BackgroundBackup& backgroundBackup() const;
    // Repairs the open file, closing the connection for the repair and opening it again.
    RepairOutcome repair();

    // Writes a compacted copy with the same key to target, which must not exist yet. The copy
    // appears under its name only once it is complete.
    void compactTo(const QString& target) const;

    void addRow(const SessionRow& row);
    // Adds all rows or, on any failure (a duplicate key among them), none.
    void addRows(const QList<SessionRow>& rows);
    // Adds each row whose key is new and raises a stored row to the larger figures of the two
    // (the later log-off time with them), all in one transaction. Returns how many rows changed.
    qint64 mergeRows(const QList<SessionRow>& rows);
    // Rewrites the row found by its key with every column of row (the key too). False when no
    // row has that key.
    bool updateRow(const SessionKey& key, const SessionRow& row);
    std::optional<SessionRow> row(const SessionKey& key) const;
    qint64 rowCount() const;

    // Sums over the rows of an account or a user whose Date lies in [from, to]; an invalid date
    // leaves that end open. Names compare without regard to letter case.
    UsageSums sumsForAccount(const QString& ispName, const QDate& from, const QDate& to) const;
    UsageSums sumsForUser(const QString& user, const QDate& from, const QDate& to) const;

    // A window of the history in the order sort: limit rows from the offset-th (counting from 0),
    // counted as if the row setAside were not in the table. With placeSetAside that row comes
    // too, in its place among them; it comes last when its place is after the window. This is how
    // a list that has shown a row keeps reading on while that row's values, and so its place, change.
    QList<SessionRow> rowsPage(HistorySort sort, qint64 offset, int limit,
                               const std::optional<SessionKey>& setAside = std::nullopt,
                               bool placeSetAside = false) const;

    // A page of the history newest first by the log's key (Date, TimeLogOn): at most limit rows
    // that come before `before`, or the newest without it. Read through the key's index, so that
    // no page costs more than the first.
    QList<SessionRow> rowsBefore(const std::optional<SessionKey>& before, int limit) const;

    // Statistics (UsageLogStatistics.cpp), each one statement over the indexes, the rows never
    // read into memory.
    // The values of column taken per grouping over the filter's rows, and their sum, extremes and
    // number (sessions, distinct dates or distinct months of a year).
    UsageAggregate aggregate(const UsageFilter& filter, UsageColumn column, UsageGrouping grouping) const;
    // The oldest and the newest Date of the log; both invalid when it has no row.
    std::pair<QDate, QDate> dateSpan() const;
    // Every account and every user that has a row, one spelling each, in the order of the log's
    // case-blind index; an empty name is listed as "".
    QStringList accountNames() const;
    QStringList userNames() const;
    // The totals of column for every account within every category of the whole log.
    QList<CategoryTotal> categoryTotals(UsageCategory category, UsageColumn column) const;
    // The rows of a report (filter with an account), by Date then TimeLogOn: their number, each
    // of them in turn, and their summary.
    qint64 reportRowCount(const UsageFilter& filter) const;
    void forEachReportRow(const UsageFilter& filter,
                          const std::function<void(const SessionRow&)>& visit) const;
    ReportSums reportSums(const UsageFilter& filter) const;
    // The rows that pass filter, oldest first.
    QList<SessionRow> rows(const LogFilter& filter) const;
    // The same rows handed over one by one as they are read: memory stays flat at any size.
    void forEachRow(const LogFilter& filter, const std::function<void(const SessionRow&)>& visit) const;
    // Every account named in the log, by name without regard to letter case, with its use; from
    // the kept per-account sums and the account index, never a pass over the rows.
    QList<AccountUse> accountUses() const;
    // The account of the latest session (by Date and TimeLogOn); empty for an empty log.
    QString lastUsedAccount() const;
    // True when a row is the user's, without regard to letter case.
    bool hasUser(const QString& user) const;

    // Deletes the rows whose Date is before date; returns how many went.
    qint64 deleteRowsBefore(const QDate& date);
    // Deletes the rows dated on or before last in one transaction, but only when there are exactly
    // `expected` of them (the rows an archive was just given); otherwise throws and deletes none.
    void deleteArchivedRows(const QDate& last, qint64 expected);
    // Sums each account's all-time totals afresh from the rows: after a change that did not come
    // through this program's writes (a repair, a restore, a file changed by another program).
    void rebuildAccountTotals();

    // Every row of an account whose Date lies in [from, to], in the order of Date and TimeLogOn,
    // handed to `visit` one at a time without holding them all.
    void forEachRowOfAccount(const QString& ispName, const QDate& from, const QDate& to,
                             const std::function<void(const SessionRow&)>& visit) const;
    // The account's rows in [from, to] nearest before and after `place` in that order, passing
    // over the rows whose keys are in `skipped`.
    UsageLogNeighbours neighboursOf(const QString& ispName, const QDate& from, const QDate& to,
                                    const SessionKey& place, const QList<SessionKey>& skipped) const;

    // Called after every write that reached the file, on the thread that wrote.
    using ChangeListener = std::function<void(const UsageLogChange&)>;
    void setChangeListener(ChangeListener listener) { m_changeListener = std::move(listener); }

    // Caps how far this connection lets the file grow; writes beyond the cap fail with DiskFull,
    // as on a full disk.
    void setSizeLimit(qint64 bytes);

private:
    SqliteConnection& database() const;
    UsageSums sums(const QString& sql, const QString& name, const QDate& from, const QDate& to) const;

    void writeNewFile(const QString& target, const QString& what,
                      const std::function<void(SqliteConnection&, const QString&)>& fill) const;

    // Waits for a running backup, puts the file back to its rollback journal and closes it.
    void closeFile();
    void notify(const UsageLogChange& change) const;
    void notifyEverything() const;

    std::unique_ptr<SqliteConnection> m_database;
    mutable std::unique_ptr<BackgroundBackup> m_backgroundBackup;
    bool m_verified = false;
    bool m_writeAhead = false;
    quint64 m_damageReportsAtOpen = 0;
    ChangeListener m_changeListener;
    QString m_path;
    QString m_key;
    // Logs made before the account totals were kept have no such table when opened read-only.
    bool m_hasAccountTotals = true;
};

} // namespace taviro
