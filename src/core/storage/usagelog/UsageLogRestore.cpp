#include "storage/usagelog/UsageLogRestore.h"

#include "base/StepPause.h"
#include "storage/SqliteConnection.h"
#include "storage/usagelog/UsageLog.h"
#include "storage/usagelog/UsageLogConnection.h"
#include "storage/usagelog/UsageLogError.h"
#include "storage/usagelog/UsageLogFileCopy.h"
#include "storage/usagelog/UsageLogFiles.h"
#include "storage/usagelog/UsageLogOutbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace taviro {

namespace {

const QString RestoringEnding = QStringLiteral(".restoring");

} // namespace

void UsageLogRestore::restore(const QString& backupPath, const QString& key, const QString& target)
{
    UsageLogError::withContext(
        QStringLiteral("Cannot restore ") + backupPath + QStringLiteral(" to ") + target, [&] {
            const QString copy = UsageLogFiles::unusedName(target + RestoringEnding);
            {
                // Opened first so that a wrong key or an earlier version is refused before any copy.
                UsageLog backup;
                backup.openReadOnly(backupPath, key);
            }
            UsageLogFileCopy::copyPages(backupPath, key, copy);
            try {
                // Rows of the log that the backup lacks go without a note of their own.
                UsageLogOutbox::noteReplaced(*UsageLogConnection::Open(copy, key));
                pauseAtStep("restore-copied");
                UsageLogFiles::syncFile(copy);
                pauseAtStep("restore-synced");
                UsageLogFiles::replace(copy, target);
            } catch (const UsageLogError&) {
                QFile::remove(copy);
                throw;
            }
            UsageLogFiles::syncFolderOf(target);
            pauseAtStep("restore-renamed");
        });
}

int UsageLogRestore::removeLeftovers(const QString& target)
{
    const QFileInfo log(target);
    QDir folder = log.absoluteDir();
    const QString copy = log.fileName() + RestoringEnding;
    int removed = 0;
    for (const QString& name : folder.entryList(QDir::Files | QDir::System | QDir::Hidden)) {
        // The copy (or -2, -3...) and SQLite's journal of it.
        if (name.startsWith(copy) && (name.size() == copy.size() || name.at(copy.size()) == u'-')) {
            removed += folder.remove(name) ? 1 : 0;
        }
    }
    return removed;
}

} // namespace taviro
