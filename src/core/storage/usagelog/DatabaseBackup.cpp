#include "storage/usagelog/DatabaseBackup.h"

#include "storage/usagelog/UsageLog.h"
#include "storage/usagelog/UsageLogFiles.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace taviro {

namespace {

// Puts what was written to `path` on the disk.
void flushToDisk(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    ::fsync(fd);
    ::close(fd);
}

} // namespace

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
    flushToDisk(newCopy);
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
