#include "storage/usagelog/UsageLogRestore.h"

#include "base/StepPause.h"
#include "storage/usagelog/UsageLog.h"
#include "storage/usagelog/UsageLogError.h"
#include "storage/usagelog/UsageLogFileCopy.h"
#include "storage/usagelog/UsageLogFiles.h"

#include <QFile>

namespace taviro {

void UsageLogRestore::restore(const QString& backupPath, const QString& key, const QString& target)
{
    UsageLogError::withContext(
        QStringLiteral("Cannot restore ") + backupPath + QStringLiteral(" to ") + target, [&] {
            const QString copy = UsageLogFiles::unusedName(target + QStringLiteral(".restoring"));
            {
                // Opened first so that a wrong key or an earlier version is refused before any copy.
                UsageLog backup;
                backup.openReadOnly(backupPath, key);
            }
            UsageLogFileCopy::copyPages(backupPath, key, copy);
            try {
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

} // namespace taviro
