/*
 * Tests whether a folder accepts writes: it creates a probe file named by the process id, writes
 * to it, syncs it and deletes it. It reports the errno of the first step that failed.
 */
#include "storage/FolderWriteProbe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace taviro {

int FolderWriteProbe::writeError(const QString& folder)
{
    const QByteArray probe = QFile::encodeName(QDir(folder).filePath(
        QStringLiteral(".taviro-probe-") + QString::number(QCoreApplication::applicationPid())));
    // O_EXCL makes an existing file or link with the probe's name fail the open instead of being
    // written through.
    const int descriptor = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return errno;
    }
    // A full disk still lets a file be made; the first block written is what fails.
    const QByteArray block(4096, '\0');
    const bool written = ::write(descriptor, block.constData(), size_t(block.size())) == block.size() &&
                         ::fsync(descriptor) == 0;
    // errno is saved before close and unlink can change it.
    const int error = errno;
    ::close(descriptor);
    ::unlink(probe.constData());
    return written ? 0 : error;
}

bool FolderWriteProbe::lacksSpace(const QString& folder)
{
    const int error = writeError(folder);
    return error == ENOSPC || error == EDQUOT;
}

} // namespace taviro
