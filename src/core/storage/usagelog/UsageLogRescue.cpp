#include "storage/usagelog/UsageLogRescue.h"

#include "storage/SqliteConnection.h"
#include "storage/usagelog/DatabaseBackup.h"
#include "storage/usagelog/UsageLog.h"
#include "storage/usagelog/UsageLogConnection.h"
#include "storage/usagelog/UsageLogError.h"
#include "storage/usagelog/UsageLogFiles.h"
#include "storage/usagelog/UsageLogOutbox.h"
#include "storage/usagelog/UsageLogSalvage.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <limits>

namespace taviro {

namespace {

// Every row that can still be read from the damaged file, by way of a salvaged copy that is
// removed again.
QList<SessionRow> readableRows(const QString& path, const QString& key)
{
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() == 0) {
        return {};
    }
    const QString salvaged = UsageLogFiles::unusedName(path + QStringLiteral(".salvage"));
    try {
        UsageLogFiles::createPrivateFile(salvaged);
        {
            const auto damaged = UsageLogConnection::Open(path, key);
            const auto fresh = UsageLogConnection::Open(salvaged, key);
            UsageLogSalvage(*damaged, *fresh).run();
        }
        UsageLog copy;
        copy.open(salvaged, key);
        const QList<SessionRow> rows =
            copy.rowsPage(HistorySort::NewestFirst, 0, std::numeric_limits<int>::max());
        copy.close();
        QFile::remove(salvaged);
        return rows;
    } catch (const UsageLogError&) {
        // Nothing could be read (the first page is gone): the backup is all there is.
        QFile::remove(salvaged);
        return {};
    }
}

// The backup copied into `fresh`; false when there is no backup that opens.
bool copyBackup(const QString& backupPath, const QString& key, const QString& fresh)
{
    if (!QFileInfo(backupPath).isFile()) {
        return false;
    }
    try {
        UsageLog backup;
        backup.open(backupPath, key);
        backup.compactTo(fresh);
        return true;
    } catch (const UsageLogError&) {
        return false;
    }
}

} // namespace

RepairOutcome UsageLogRescue::run(const QString& path, const QString& key, const QString& reason)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    const QString fresh = UsageLogFiles::unusedName(file + QStringLiteral(".restoring"));
    try {
        const QList<SessionRow> rows = readableRows(file, key);
        const bool fromBackup = copyBackup(DatabaseBackup::backupPathFor(file), key, fresh);
        if (!fromBackup && rows.isEmpty()) {
            return RepairOutcome::failed(
                QStringLiteral("The usage log ") + file + QStringLiteral(" cannot be used (") + reason +
                QStringLiteral("), and there is no backup and no row to rescue from it"));
        }
        qint64 backupRows = 0;
        qint64 merged = 0;
        {
            UsageLog log;
            log.open(fresh, key);
            backupRows = fromBackup ? log.rowCount() : 0;
            merged = log.mergeRows(rows);
        }
        // Rows that could not be read and are not in the backup go without a note of their own.
        UsageLogOutbox::noteReplaced(*UsageLogConnection::Open(fresh, key));
        QString kept;
        if (QFileInfo::exists(file) || QFileInfo(file).isSymLink()) {
            const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
            kept = UsageLogFiles::unusedName(file + QStringLiteral(".damaged-") + stamp);
            UsageLogFiles::moveWithoutReplacing(file, kept);
            // Its write-ahead log belongs to it: left behind, it would be read into the new file.
            UsageLogFiles::moveCompanions(file, kept);
        }
        try {
            UsageLogFiles::moveWithoutReplacing(fresh, file);
        } catch (const UsageLogError&) {
            if (!kept.isEmpty()) {
                UsageLogFiles::moveWithoutReplacing(kept, file);
                UsageLogFiles::moveCompanions(kept, file);
            }
            throw;
        }
        UsageLogFiles::syncFolderOf(file);
        RepairOutcome outcome = RepairOutcome::repaired(rows.size(), kept);
        outcome.restoredFromBackup = fromBackup;
        outcome.rowsFromBackup = backupRows;
        outcome.rowsMerged = merged;
        return outcome;
    } catch (const UsageLogError& error) {
        QFile::remove(fresh);
        return RepairOutcome::failed(
            error.withContext(QStringLiteral("Cannot restore the usage log ") + file).message());
    }
}

} // namespace taviro
