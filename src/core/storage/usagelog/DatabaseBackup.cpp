#include "storage/usagelog/DatabaseBackup.h"

#include "storage/usagelog/UsageLog.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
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

QString DatabaseBackup::temporaryPathFor(const QString& databasePath)
{
    return databasePath.chopped(qMin<qsizetype>(3, databasePath.size())) + QStringLiteral("tmp");
}

QString DatabaseBackup::backupDatabase(const UsageLog& log)
{
    const QString databasePath = log.path();
    const QString backupPath = backupPathFor(databasePath);
    const QString temporaryPath = temporaryPathFor(databasePath);
    QFile::remove(temporaryPath);
    try {
        log.copyTo(temporaryPath);
    } catch (...) {
        QFile::remove(temporaryPath);
        throw;
    }
    flushToDisk(temporaryPath);
    if (std::rename(QFile::encodeName(temporaryPath).constData(),
                    QFile::encodeName(backupPath).constData()) != 0) {
        const int error = errno;
        QFile::remove(temporaryPath);
        throw std::runtime_error(std::string("the backup could not be put in place: ") +
                                 std::strerror(error));
    }
    flushToDisk(QFileInfo(backupPath).absolutePath());
    return backupPath;
}

} // namespace taviro
