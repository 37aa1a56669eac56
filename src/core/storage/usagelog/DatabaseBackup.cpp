#include "storage/usagelog/DatabaseBackup.h"

#include "storage/usagelog/BackgroundBackup.h"
#include "storage/usagelog/UsageLog.h"
#include "storage/usagelog/UsageLogError.h"
#include "storage/usagelog/UsageLogFileCopy.h"
#include "storage/usagelog/UsageLogFiles.h"

#include <QFile>
#include <QFileInfo>

namespace taviro {

QString DatabaseBackup::backupPathFor(const QString& databasePath)
{
    return databasePath + QStringLiteral("ackup");
}

QString DatabaseBackup::backupDatabase(const UsageLog& log)
{
    if (!log.isOpen()) {
        return {};
    }
    // Both would write beside the same backup.
    log.backgroundBackup().waitUntilIdle();
    return backupDatabase(log.path(), log.key(), log.isVerified());
}

void DatabaseBackup::startBackup(const UsageLog& log)
{
    if (log.isOpen()) {
        log.backgroundBackup().start(log.path(), log.key(), log.isVerified());
    }
}

QString DatabaseBackup::backupDatabase(const QString& databasePath, const QString& key, bool verified)
{
    const QString backupPath = backupPathFor(databasePath);
    // Made under a name that was free a moment ago and moved in whole: nobody else's file is in
    // the way or replaced, and a crash at any moment leaves the old backup or the new one.
    const QString newCopy = UsageLogFiles::unusedName(backupPath + QStringLiteral(".new"));
    UsageLogError::withContext(QStringLiteral("Cannot write a copy of the usage log to ") + newCopy, [&] {
        if (verified) {
            UsageLogFileCopy::copyBytes(databasePath, key, newCopy);
        } else {
            UsageLogFileCopy::copyPages(databasePath, key, newCopy);
        }
    });
    try {
        UsageLogFiles::replace(newCopy, backupPath);
    } catch (...) {
        QFile::remove(newCopy);
        throw;
    }
    UsageLogFiles::syncFolderOf(backupPath);
    return backupPath;
}

} // namespace taviro
