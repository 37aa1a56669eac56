/*
 * Adds the rows of one usage log to another. Both files are first checked to have the current
 * TimeLog layout, judged by column count. Each source row is then offered to the target with
 * INSERT OR IGNORE inside a single transaction on the target. The rows actually added are counted.
 * rollBackCutShort opens a writing connection so that a leftover journal is rolled back, and
 * rowCount counts the rows of a log.
 */
#include "storage/usagelog/UsageLogRowMerge.h"

#include "base/StepPause.h"
#include "storage/SqliteConnection.h"
#include "storage/SqliteTransaction.h"
#include "storage/usagelog/UsageLogConnection.h"
#include "storage/usagelog/UsageLogError.h"
#include "storage/usagelog/UsageLogSchema.h"
#include "storage/usagelog/UsageLogSql.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace taviro {

namespace {

// ReadRows and AddRowOnce list the same seven columns in the same order, so column i of a read row
// binds to parameter i + 1 of the insert.
constexpr int CurrentColumnCount = 7;

const QString ReadRows = QStringLiteral(
    R"(SELECT "Date", "TimeLogOn", "TotalSessionTime", "TotalSessionData", "TimeLogOff", "ISPName", "User"
       FROM TimeLog)");
const QString AddRowOnce = QStringLiteral(
    R"(INSERT OR IGNORE INTO TimeLog
       ("Date", "TimeLogOn", "TotalSessionTime", "TotalSessionData", "TimeLogOff", "ISPName", "User")
       VALUES (?, ?, ?, ?, ?, ?, ?))");

void requireCurrentVersion(SqliteConnection& database, const QString& path)
{
    // A missing TimeLog gives a count of 0, so a file without the table is reported as an earlier
    // version too.
    if (UsageLogSchema::timeLogColumnCount(database) != CurrentColumnCount) {
        throw UsageLogError(
            UsageLogError::Kind::EarlierVersion,
            QCoreApplication::translate("UsageLogRowMerge",
                                        "The usage log %1 is of an earlier version: open it once "
                                        "with Taviro, which brings it up to date, then try again.")
                .arg(path));
    }
}

} // namespace

qint64 UsageLogRowMerge::merge(const QString& sourcePath, const QString& sourceKey, const QString& targetPath,
                               const QString& targetKey)
{
    const auto source = UsageLogConnection::OpenReadOnly(sourcePath, sourceKey);
    // Both logs are checked before the transaction starts, so a refused log leaves the target
    // unwritten.
    requireCurrentVersion(*source, sourcePath);
    const auto target = UsageLogConnection::Open(targetPath, targetKey);
    requireCurrentVersion(*target, targetPath);
    SqliteTransaction transaction(*target);
    UsageLogSql::require(transaction.isActive(), *target);
    SqliteStatement read = UsageLogSql::prepare(*source, ReadRows);
    SqliteStatement add = UsageLogSql::prepare(*target, AddRowOnce);
    qint64 added = 0;
    while (UsageLogSql::step(read)) {
        add.reset();
        for (int column = 0; column < CurrentColumnCount; ++column) {
            add.bindColumnOf(column + 1, read, column);
        }
        UsageLogSql::step(add);
        // This is 1 when the row went in and 0 when its (Date, TimeLogOn) already existed. For
        // example, 10 source rows with 3 keys already in the target add 7.
        added += target->changes();
    }
    pauseAtStep("import-rows-merged");
    UsageLogSql::require(transaction.commit(), *target);
    return added;
}

void UsageLogRowMerge::rollBackCutShort(const QString& path, const QString& key)
{
    // With no journal beside the log, there is no cut-short merge, and the log is not opened for
    // writing at all.
    if (!QFileInfo::exists(path + QStringLiteral("-journal"))) {
        return;
    }
    // The first read of a writing connection rolls the journal back.
    const auto database = UsageLogConnection::Open(path, key);
    // The count itself is unused; preparing its select reads the schema, and that is the first
    // read.
    UsageLogSchema::timeLogColumnCount(*database);
}

qint64 UsageLogRowMerge::rowCount(const QString& path, const QString& key)
{
    const auto database = UsageLogConnection::OpenReadOnly(path, key);
    // count(*) always yields exactly one row, even for an empty table, so a single step suffices.
    SqliteStatement count = UsageLogSql::prepare(*database, QStringLiteral("SELECT count(*) FROM TimeLog"));
    UsageLogSql::step(count);
    return count.columnInt64(0);
}

} // namespace taviro
