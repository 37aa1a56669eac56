/*
 * Keeps one encrypted SQLite connection to the usage log and runs every read and write of TimeLog
 * through it, mostly as cached statements, each inside UsageLogError::withContext with a message
 * naming what was being done and the file. open creates or checks the schema and records the path,
 * key and soundness that backups and second connections need; closeFile undoes the write-ahead
 * mode and clears that state. Writes of several rows run in one SqliteTransaction whose start and
 * commit are checked with UsageLogSql::require. Writes that succeed call the change listener
 * afterwards, with the written row or with an empty change from open, close, deletions and
 * rebuilds. database() throws when no log is open, so every row operation fails on a closed log.
 */
#include "storage/usagelog/UsageLog.h"

#include "base/StepPause.h"
#include "storage/SqliteConnection.h"
#include "storage/SqliteTransaction.h"
#include "storage/usagelog/BackgroundBackup.h"
#include "storage/usagelog/UsageLogColumns.h"
#include "storage/usagelog/UsageLogConnection.h"
#include "storage/usagelog/UsageLogDeletedFile.h"
#include "storage/usagelog/UsageLogFiles.h"
#include "storage/usagelog/UsageLogSchema.h"
#include "storage/usagelog/UsageLogSql.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>

namespace taviro {

namespace {

// The current version is recognised by the count of TimeLog's columns alone; isCurrentDatabase and
// open both compare against it.
constexpr int CurrentColumnCount = 7;

// Placeholders 1 to 7 follow the stored column order, so bindSessionRow is handed 1 as its first
// index.
const QString InsertRow = QStringLiteral(R"sql(
    INSERT INTO TimeLog ("Date", "TimeLogOn", "TotalSessionTime", "TotalSessionData", "TimeLogOff", "ISPName", "User")
    VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7))sql");
// ?1 and ?2 hold the row's present key and ?3 to ?9 its new columns, so a row can be moved to a
// new key; callers bind the key first and start bindSessionRow at 3.
const QString UpdateRow = QStringLiteral(R"sql(
    UPDATE TimeLog SET "Date" = ?3, "TimeLogOn" = ?4, "TotalSessionTime" = ?5, "TotalSessionData" = ?6,
        "TimeLogOff" = ?7, "ISPName" = ?8, "User" = ?9
    WHERE "Date" = ?1 AND "TimeLogOn" = ?2)sql");
// Columns in SessionRow's order, as readSessionRow reads them.
const QString SelectRow = QStringLiteral(R"sql(
    SELECT "Date", "TimeLogOn", "TotalSessionTime", "TotalSessionData", "TimeLogOff", "ISPName", "User"
    FROM TimeLog WHERE "Date" = ?1 AND "TimeLogOn" = ?2)sql");
// All of an account's rows, as the triggers of the schema keep them summed.
const QString AccountTotal = QStringLiteral(R"sql(
    SELECT "Hours", "Megabytes", "Rows" FROM TimeLogAccountTotals WHERE "ISPName" = ?1)sql");
// total() gives 0.0, not NULL, when no row matches or every figure is empty; count(*) still counts
// rows not yet updated, so three rows of which one is empty give the sum of two figures and a
// count of 3.
const QString SumsForAccount = QStringLiteral(R"sql(
    SELECT total("TotalSessionTime"), total("TotalSessionData"), count(*) FROM TimeLog
    WHERE "ISPName" = ?1 AND "Date" >= ?2 AND "Date" <= ?3)sql");
// Used for ASCII names only, where the column's case-blind comparison and the user index find
// every spelling.
const QString SumsForUser = QStringLiteral(R"sql(
    SELECT total("TotalSessionTime"), total("TotalSessionData"), count(*) FROM TimeLog
    WHERE "User" = ?1 AND "Date" >= ?2 AND "Date" <= ?3)sql");
// For a name with letters beyond ASCII, whose other spellings NOCASE (and so the user index)
// does not find: the period's rows compared case-folded.
const QString SumsForUserFolded = QStringLiteral(R"sql(
    SELECT total("TotalSessionTime"), total("TotalSessionData"), count(*) FROM TimeLog
    WHERE "Date" >= ?2 AND "Date" <= ?3 AND "User" = ?1 COLLATE CaseFolded)sql");

// Checks each UTF-16 unit; any unit of 0x80 or above sends the name to the case-folded query.
bool IsAscii(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Bounds for an open end of a date range: below and above every stored ISO date.
const QString EarliestDate = QString();
// Sorts after every digit and the hyphen, so any ISO date text compares at or below it.
const QString LatestDate = QStringLiteral("~");

// Made absolute so m_path and every message name the file whatever the working folder is.
QString AbsolutePath(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

// Only used in error messages: the key's stored date and time joined by a space.
QString KeyText(const SessionKey& key)
{
    return storedDate(key.Date) + QLatin1Char(' ') + storedTime(key.TimeLogOn);
}

// Refuses an invalid key and any year outside 1 to 9999 before a statement runs, so no row is
// written under such a key; a date in year 0 throws Other.
void RequireStorableKey(const SessionKey& key)
{
    if (!key.isValid() || key.Date.year() < 1 || key.Date.year() > 9999) {
        throw UsageLogError(UsageLogError::Kind::Other,
                            QStringLiteral("the row has no valid Date and TimeLogOn (") + KeyText(key) +
                                QLatin1Char(')'));
    }
}

// A duplicate key is not checked here: the insert itself fails in step and the error propagates.
void InsertOneRow(SqliteConnection& database, const SessionRow& row)
{
    RequireStorableKey(row.key());
    SqliteStatementLease insert = database.cached(InsertRow);
    bindSessionRow(*insert, 1, row);
    UsageLogSql::step(*insert);
}

} // namespace

UsageLog::UsageLog() = default;
// closeFile rather than close, so the listener is not called while the log is being destroyed; a
// running backup is still waited for.
UsageLog::~UsageLog()
{
    closeFile();
}

// An empty setting, a missing file or a folder falls back to the profile folder's file, which may
// not exist yet.
QString UsageLog::chooseDatabasePath(const QString& databaseSetting, const QString& profileFolder)
{
    if (!databaseSetting.isEmpty() && QFileInfo(databaseSetting).isFile()) {
        return databaseSetting;
    }
    return QDir(profileFolder).filePath(QStringLiteral("Taviro3.mdb"));
}

// The check for a file comes first so a missing path is reported as Missing instead of as a
// failure to open; the connection lives only for this call.
bool UsageLog::isCurrentDatabase(const QString& path, const QString& key)
{
    const QString file = AbsolutePath(path);
    return UsageLogError::withContext(QStringLiteral("Cannot read the usage log ") + file, [&] {
        if (!QFileInfo(file).isFile()) {
            throw UsageLogError(UsageLogError::Kind::Missing,
                                UsageLogError::explanation(UsageLogError::Kind::Missing));
        }
        const auto database = UsageLogConnection::Open(file, key);
        return UsageLogSchema::timeLogColumnCount(*database) == CurrentColumnCount;
    });
}

// close() first waits for any backup, resets the state and notifies, so a failed open leaves the
// log closed.
void UsageLog::open(const QString& path, const QString& key, bool verified)
{
    close();
    const QString file = AbsolutePath(path);
    bool made = false;
    m_database = UsageLogError::withContext(QStringLiteral("Cannot open the usage log ") + file, [&] {
        // Any existing path counts, so only a path with nothing at it is created; made carries the
        // answer out of the lambda for m_verified.
        const bool created = !QFileInfo::exists(file);
        made = created;
        if (created) {
            UsageLogFiles::createPrivateFile(file);
        }
        try {
            auto database = UsageLogConnection::Open(file, key);
            // An empty database, new or not, receives the whole schema; anything else must already
            // have the current column count.
            if (UsageLogSchema::isEmpty(*database)) {
                UsageLogSchema::create(*database);
            } else {
                // A file of an earlier version is left exactly as it is.
                if (UsageLogSchema::timeLogColumnCount(*database) != CurrentColumnCount) {
                    throw UsageLogError(UsageLogError::Kind::EarlierVersion,
                                        UsageLogError::explanation(UsageLogError::Kind::EarlierVersion));
                }
                // A current file lacking indexes or the account totals gets them added on open.
                UsageLogSchema::addMissingIndexes(*database);
                UsageLogSchema::addMissingAccountTotals(*database);
            }
            return database;
        } catch (const UsageLogError&) {
            if (created) {
                QFile::remove(file);
            }
            throw;
        }
    });
    // Set only after the connection is ready, so nothing of a failed open is kept.
    m_path = file;
    m_key = key;
    // A file made just now holds nothing that could be damaged.
    m_verified = verified || made;
    // isVerified compares against this count, so damage met after opening withdraws the soundness.
    m_damageReportsAtOpen = UsageLogError::damageReports();
    notifyEverything();
}

void UsageLog::close()
{
    closeFile();
    notifyEverything();
}

void UsageLog::closeFile()
{
    // A file that is closed may next be replaced or repaired: no copy of it may still be running.
    if (m_backgroundBackup) {
        m_backgroundBackup->waitUntilIdle();
    }
    // Only a file this connection switched to write-ahead is switched back; a read-only or
    // never-switched file keeps its journal.
    if (m_database && m_writeAhead) {
        // Closed, the file goes back to its rollback journal: one file that any reader can open,
        // also one that cannot make the write-ahead log's index beside it. Another program still
        // reading keeps it as it is, without waiting for it.
        m_database->setBusyTimeout(std::chrono::milliseconds(0));
        m_database->exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
    }
    m_database.reset();
    m_verified = false;
    m_writeAhead = false;
    m_path.clear();
    m_key.clear();
    // Reset so each open starts assuming the account totals table exists.
    m_hasAccountTotals = true;
}

// The listener runs synchronously, on the calling thread, after the write returned.
void UsageLog::notify(const UsageLogChange& change) const
{
    if (m_changeListener) {
        m_changeListener(change);
    }
}

void UsageLog::notifyEverything() const
{
    notify(UsageLogChange{});
}

bool UsageLog::isOpen() const
{
    return m_database != nullptr;
}

bool UsageLog::isReadOnly() const
{
    // False when no log is open.
    return m_database && m_database->isReadOnly();
}

QString UsageLog::path() const
{
    return m_path;
}

void UsageLog::useWriteAheadLog()
{
    UsageLogError::withContext(QStringLiteral("Cannot switch the usage log ") + m_path, [&] {
        // Only a file of this version is open. The write-ahead log makes a commit one append and
        // one sync (a rollback journal costs three or four syncs and a file made and deleted),
        // and readers in other programs go on while the recorder writes. A file that cannot
        // switch (read-only) keeps its rollback journal, just as safe.
        SqliteConnection& target = database();
        // Records whether the switch took; closeFile switches back, and addRow and updateRow call
        // rewriteIfDeleted, only when it is true.
        m_writeAhead = target.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        // FULL makes each commit in write-ahead mode wait for its sync.
        target.exec(QStringLiteral("PRAGMA synchronous = FULL"));
    });
}

bool UsageLog::isVerified() const
{
    // All three must hold: a log opened verified that then meets damage anywhere in the program
    // reads false, so backups go back to copying page by page.
    return isOpen() && m_verified && UsageLogError::damageReports() == m_damageReportsAtOpen;
}

// Made on first use; the member is mutable so holders of a const log, such as DatabaseBackup, can
// start and wait for backups.
BackgroundBackup& UsageLog::backgroundBackup() const
{
    if (!m_backgroundBackup) {
        m_backgroundBackup = std::make_unique<BackgroundBackup>();
    }
    return *m_backgroundBackup;
}

void UsageLog::writeNewFile(const QString& target, const QString& what,
                            const std::function<void(SqliteConnection&, const QString&)>& fill) const
{
    const QString file = AbsolutePath(target);
    UsageLogError::withContext(what + file, [&] {
        SqliteConnection& source = database();
        // isSymLink also catches a link whose target is gone, for which exists() is false, so no
        // link is followed.
        if (QFileInfo::exists(file) || QFileInfo(file).isSymLink()) {
            throw UsageLogError(UsageLogError::Kind::TargetExists,
                                UsageLogError::explanation(UsageLogError::Kind::TargetExists));
        }
        // Built under a name of its own and moved in whole, so no half-written copy ever carries
        // the target's name.
        const QString partial = UsageLogFiles::unusedName(file + QStringLiteral(".partial"));
        UsageLogFiles::createPrivateFile(partial);
        try {
            fill(source, partial);
            // A file that appeared under the target's name meanwhile is not overwritten; the move
            // fails instead.
            UsageLogFiles::moveWithoutReplacing(partial, file);
            UsageLogFiles::syncFolderOf(file);
        } catch (const UsageLogError&) {
            QFile::remove(partial);
            throw;
        }
    });
}

// sqlcipher_export writes the schema and rows afresh into the attached file, encrypted with the
// same key, leaving out free pages.
void UsageLog::compactTo(const QString& target) const
{
    writeNewFile(target, QStringLiteral("Cannot write a compacted copy of the usage log to "),
                 [this](SqliteConnection& source, const QString& partial) {
                     {
                         SqliteStatement attach = UsageLogSql::prepare(
                             source, QStringLiteral("ATTACH DATABASE ?1 AS compacted KEY ?2"));
                         attach.bind(1, partial);
                         attach.bind(2, m_key);
                         UsageLogSql::step(attach);
                     }
                     const QString detach = QStringLiteral("DETACH DATABASE compacted");
                     try {
                         SqliteStatement exportAll = UsageLogSql::prepare(
                             source, QStringLiteral("SELECT sqlcipher_export('compacted')"));
                         UsageLogSql::step(exportAll);
                     } catch (const UsageLogError&) {
                         UsageLogSql::execute(source, detach);
                         throw;
                     }
                     UsageLogSql::execute(source, detach);
                 });
}

void UsageLog::addRow(const SessionRow& row)
{
    // Only in write-ahead mode is rewriteIfDeleted called before the write.
    if (m_database && m_writeAhead) {
        UsageLogDeletedFile::rewriteIfDeleted(*this, *m_database);
    }
    UsageLogError::withContext(QStringLiteral("Cannot add the session row ") + KeyText(row.key()) +
                                   QStringLiteral(" to ") + m_path,
                               [&] { InsertOneRow(database(), row); });
    // No row is replaced, so no former row is passed.
    notify({UsageLogChange::Kind::RowWritten, std::nullopt, row});
}

void UsageLog::addRows(const QList<SessionRow>& rows)
{
    UsageLogError::withContext(QStringLiteral("Cannot add session rows to ") + m_path, [&] {
        SqliteConnection& target = database();
        SqliteTransaction transaction(target);
        UsageLogSql::require(transaction.isActive(), target);
        for (const SessionRow& row : rows) {
            // A failing row adds its own key to the message.
            UsageLogError::withContext(QStringLiteral("row ") + KeyText(row.key()),
                                       [&] { InsertOneRow(target, row); });
        }
        // A throw before this commit leaves no row committed.
        UsageLogSql::require(transaction.commit(), target);
    });
    // Listeners hear of the rows only after the whole batch committed, one call per row.
    for (const SessionRow& row : rows) {
        notify({UsageLogChange::Kind::RowWritten, std::nullopt, row});
    }
}

qint64 UsageLog::mergeRows(const QList<SessionRow>& rows)
{
    return UsageLogError::withContext(QStringLiteral("Cannot merge session rows into ") + m_path, [&] {
        SqliteConnection& target = database();
        SqliteTransaction transaction(target);
        UsageLogSql::require(transaction.isActive(), target);
        qint64 changed = 0;
        for (const SessionRow& row : rows) {
            // this-> is needed because the parameter row hides the member function; the read runs
            // on the same connection inside the transaction, so a key repeated later in the list
            // merges into the row just inserted instead of failing.
            const std::optional<SessionRow> stored = this->row(row.key());
            if (!stored) {
                InsertOneRow(target, row);
                ++changed;
                continue;
            }
            // A row equal to the merge changes nothing: two rows, one new and one identical to
            // what is stored, return 1.
            const SessionRow merged = furtherRow(*stored, row);
            if (merged != *stored) {
                // The stored key is bound as the WHERE key; merged carries the same key into ?3
                // and ?4.
                SqliteStatementLease update = target.cached(UpdateRow);
                update->bind(1, storedDate(row.Date));
                update->bind(2, storedTime(row.TimeLogOn));
                bindSessionRow(*update, 3, merged);
                UsageLogSql::step(*update);
                ++changed;
            }
        }
        UsageLogSql::require(transaction.commit(), target);
        return changed;
    });
}

bool UsageLog::updateRow(const SessionKey& key, const SessionRow& row)
{
    if (m_database && m_writeAhead) {
        UsageLogDeletedFile::rewriteIfDeleted(*this, *m_database);
    }
    // Only read when someone keeps figures of the rows, who needs to know what was replaced.
    const std::optional<SessionRow> before = m_changeListener ? this->row(key) : std::nullopt;
    const bool updated = UsageLogError::withContext(
        [&]() -> QString {
            return QStringLiteral("Cannot rewrite the session row ") + KeyText(key) + QStringLiteral(" of ") +
                   m_path;
        },
        [&] {
            // Only the new key is checked; an old key that matches no row simply changes nothing.
            RequireStorableKey(row.key());
            SqliteConnection& target = database();
            SqliteStatementLease update = target.cached(UpdateRow);
            update->bind(1, storedDate(key.Date));
            update->bind(2, storedTime(key.TimeLogOn));
            bindSessionRow(*update, 3, row);
            UsageLogSql::step(*update);
            // changes() counts the rows of the last statement, so 0 means no row had the key:
            // false is returned and no listener is called.
            return target.changes() > 0;
        });
    if (updated) {
        notify({UsageLogChange::Kind::RowWritten, before, row});
    }
    return updated;
}

std::optional<SessionRow> UsageLog::row(const SessionKey& key) const
{
    return UsageLogError::withContext(
        [&]() -> QString {
            return QStringLiteral("Cannot read the session row ") + KeyText(key) + QStringLiteral(" of ") +
                   m_path;
        },
        [&]() -> std::optional<SessionRow> {
            SqliteStatementLease select = database().cached(SelectRow);
            select->bind(1, storedDate(key.Date));
            select->bind(2, storedTime(key.TimeLogOn));
            // No row for the key gives an empty result, not an error.
            if (!UsageLogSql::step(*select)) {
                return std::nullopt;
            }
            return readSessionRow(*select);
        });
}

qint64 UsageLog::rowCount() const
{
    return UsageLogError::withContext(QStringLiteral("Cannot count the rows of ") + m_path, [&] {
        SqliteStatementLease count = database().cached(QStringLiteral("SELECT count(*) FROM TimeLog"));
        UsageLogSql::step(*count);
        return count->columnInt64(0);
    });
}

UsageSums UsageLog::sumsForAccount(const QString& ispName, const QDate& from, const QDate& to) const
{
    // The kept totals answer only the whole-log question: any valid end, or a log without the
    // totals table, goes through the row query, so from invalid and to valid still scans.
    if (from.isValid() || to.isValid() || !m_hasAccountTotals) {
        return sums(SumsForAccount, ispName, from, to);
    }
    return UsageLogError::withContext(
        [&]() -> QString {
            return QStringLiteral("Cannot add up the usage of ") + ispName + QStringLiteral(" in ") + m_path;
        },
        [&] {
            SqliteStatementLease select = database().cached(AccountTotal);
            select->bind(1, ispName);
            if (!UsageLogSql::step(*select)) {
                // An account without a totals row has no rows: all sums zero.
                return UsageSums{};
            }
            // Hours, Megabytes and Rows in UsageSums' order.
            return UsageSums{select->columnDouble(0), select->columnDouble(1), select->columnInt64(2)};
        });
}

UsageSums UsageLog::sumsForUser(const QString& user, const QDate& from, const QDate& to) const
{
    // NOCASE folds only ASCII letters, so a name such as "Ölberg" needs the folded query to match
    // "ölberg".
    return sums(IsAscii(user) ? SumsForUser : SumsForUserFolded, user, from, to);
}

UsageSums UsageLog::sums(const QString& sql, const QString& name, const QDate& from, const QDate& to) const
{
    return UsageLogError::withContext(
        [&]() -> QString {
            return QStringLiteral("Cannot add up the usage of ") + name + QStringLiteral(" in ") + m_path;
        },
        [&] {
            SqliteStatementLease select = database().cached(sql);
            select->bind(1, name);
            // An open end is bound to a bound beyond every stored date, so one statement serves
            // open and closed ranges.
            select->bind(2, from.isValid() ? storedDate(from) : EarliestDate);
            select->bind(3, to.isValid() ? storedDate(to) : LatestDate);
            // An aggregate always yields one row, so the step's result is not checked.
            UsageLogSql::step(*select);
            return UsageSums{select->columnDouble(0), select->columnDouble(1), select->columnInt64(2)};
        });
}

qint64 UsageLog::deleteRowsBefore(const QDate& date)
{
    const qint64 deleted = UsageLogError::withContext(
        QStringLiteral("Cannot delete the rows before ") + storedDate(date) + QStringLiteral(" from ") +
            m_path,
        [&] {
            // Checked inside the lambda so the error carries the context.
            if (!date.isValid()) {
                throw UsageLogError(UsageLogError::Kind::Other, QStringLiteral("the date is not valid"));
            }
            SqliteConnection& target = database();
            SqliteStatementLease remove =
                target.cached(QStringLiteral(R"sql(DELETE FROM TimeLog WHERE "Date" < ?1)sql"));
            remove->bind(1, storedDate(date));
            UsageLogSql::step(*remove);
            return target.changes();
        });
    // A deletion that removed nothing calls no listener.
    if (deleted > 0) {
        notifyEverything();
    }
    return deleted;
}

void UsageLog::deleteArchivedRows(const QDate& last, qint64 expected)
{
    UsageLogError::withContext(
        QStringLiteral("Cannot delete the rows up to ") + storedDate(last) + QStringLiteral(" from ") +
            m_path,
        [&] {
            SqliteConnection& target = database();
            SqliteTransaction transaction(target);
            UsageLogSql::require(transaction.isActive(), target);
            // Counting and deleting in one transaction keeps this connection from changing the
            // rows between them: expected 120 against 121 stored throws and deletes none.
            SqliteStatement count = UsageLogSql::prepare(
                target, QStringLiteral(R"sql(SELECT count(*) FROM TimeLog WHERE "Date" <= ?1)sql"));
            count.bind(1, storedDate(last));
            UsageLogSql::step(count);
            if (count.columnInt64(0) != expected) {
                throw UsageLogError(
                    UsageLogError::Kind::Other,
                    QStringLiteral("the log holds %1 such rows, the archive %2; none were deleted")
                        .arg(count.columnInt64(0))
                        .arg(expected));
            }
            // Each statement is released before the next step, so none stays prepared when the
            // transaction commits.
            count = {};
            SqliteStatement remove = UsageLogSql::prepare(
                target, QStringLiteral(R"sql(DELETE FROM TimeLog WHERE "Date" <= ?1)sql"));
            remove.bind(1, storedDate(last));
            UsageLogSql::step(remove);
            remove = {};
            // Subtracting large sums leaves rounding behind: the totals of what stays are summed anew.
            UsageLogSchema::rebuildAccountTotals(target);
            pauseAtStep("archive-deleting");
            UsageLogSql::require(transaction.commit(), target);
        });
    notifyEverything();
}

void UsageLog::rebuildAccountTotals()
{
    UsageLogError::withContext(QStringLiteral("Cannot sum the account totals of ") + m_path, [&] {
        SqliteConnection& target = database();
        SqliteTransaction transaction(target);
        UsageLogSql::require(transaction.isActive(), target);
        UsageLogSchema::rebuildAccountTotals(target);
        UsageLogSql::require(transaction.commit(), target);
    });
    // Everything may have changed, so listeners are told so.
    notifyEverything();
}

void UsageLog::setSizeLimit(qint64 bytes)
{
    UsageLogError::withContext(QStringLiteral("Cannot limit the size of ") + m_path, [&] {
        SqliteConnection& target = database();
        SqliteStatement pageSize = UsageLogSql::prepare(target, QStringLiteral("PRAGMA page_size"));
        UsageLogSql::step(pageSize);
        // The cap is rounded down to whole pages and never below one: 10,000,000 bytes with
        // 4,096-byte pages give 2,441 pages; a page size read as 0 counts as 1.
        const qint64 pages = std::max<qint64>(1, bytes / std::max<qint64>(1, pageSize.columnInt64(0)));
        // A pragma takes no parameters; the text holds nothing but a number.
        UsageLogSql::execute(target, QStringLiteral("PRAGMA max_page_count = ") + QString::number(pages));
    });
}

SqliteConnection& UsageLog::database() const
{
    // Every row operation reaches the connection through here, so each fails with Other on a
    // closed log.
    if (!m_database) {
        throw UsageLogError(UsageLogError::Kind::Other, QStringLiteral("no usage log is open"));
    }
    return *m_database;
}

} // namespace taviro
