/*
 * Opens, replaces and reads files only when they are regular files, refusing symbolic links,
 * folders and devices. open adds O_NOFOLLOW and confirms the type with fstat on the opened
 * descriptor. replace writes a sibling temporary file and renames it over the target. readSmall
 * reads a whole file only when it is within a size bound.
 */
#include "storage/PrivateFile.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace taviro {

namespace {

QString notRegularMessage(const QString& path)
{
    return QCoreApplication::translate("PrivateFile",
                                       "%1 is not a regular file (a symbolic link, a folder or a device); "
                                       "it is left as it is")
        .arg(path);
}

} // namespace

int PrivateFile::open(const QString& path, int flags, QString* problem)
{
    // O_NOFOLLOW makes a final symbolic link fail with ELOOP. O_NONBLOCK keeps the open of a FIFO
    // from hanging before fstat rejects it.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        const int error = errno;
        if (problem != nullptr) {
            *problem = error == ELOOP
                           ? notRegularMessage(path)
                           : path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
        }
        // errno is restored because building the message may have changed it.
        errno = error;
        return -1;
    }
    struct stat status
    {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        if (problem != nullptr) {
            *problem = notRegularMessage(path);
        }
        errno = EINVAL;
        return -1;
    }
    return descriptor;
}

QString PrivateFile::refusal(const QString& path)
{
    struct stat status
    {};
    // A path that does not exist yields no refusal.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || S_ISREG(status.st_mode)) {
        return {};
    }
    return notRegularMessage(path);
}

bool PrivateFile::replace(const QString& path, const QByteArray& bytes)
{
    const QString temporary = path + QStringLiteral(".taviro-new");
    const int descriptor = open(temporary, O_WRONLY | O_CREAT | O_TRUNC);
    if (descriptor < 0) {
        return false;
    }
    const bool written = ::write(descriptor, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::close(descriptor);
    // rename within one folder swaps the file in one step. On any failure the temporary file is
    // removed and the target is left as it was.
    if (!written ||
        std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
        ::unlink(QFile::encodeName(temporary).constData());
        return false;
    }
    return true;
}

QByteArray PrivateFile::readSmall(const QString& path, qint64 most)
{
    const int descriptor = open(path, O_RDONLY);
    if (descriptor < 0) {
        return {};
    }
    QByteArray bytes;
    struct stat status
    {};
    // An empty file, a file larger than `most`, or a short read all give an empty array.
    if (::fstat(descriptor, &status) == 0 && status.st_size > 0 && status.st_size <= most) {
        bytes.resize(qsizetype(status.st_size));
        if (::read(descriptor, bytes.data(), size_t(bytes.size())) != ssize_t(bytes.size())) {
            bytes.clear();
        }
    }
    ::close(descriptor);
    return bytes;
}

} // namespace taviro
