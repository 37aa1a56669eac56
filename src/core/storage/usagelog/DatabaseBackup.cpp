#include "storage/usagelog/DatabaseBackup.h"

#include "storage/usagelog/UsageLog.h"
#include "storage/usagelog/UsageLogFiles.h"

#include <QFile>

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
    const QString backupPath = backupPathFor(log.path());
    // copyTo refuses a name that exists, so the new copy can only ever land on a name that was
    // free a moment ago: nobody else's file is in the way or replaced.
    const QString newCopy = UsageLogFiles::unusedName(backupPath + QStringLiteral(".new"));
    log.copyTo(newCopy);
    UsageLogFiles::syncFile(newCopy);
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
