#include "storage/PrivateFile.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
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
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        const int error = errno;
        if (problem != nullptr) {
            *problem = error == ELOOP
                           ? notRegularMessage(path)
                           : path + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
        }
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
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || S_ISREG(status.st_mode)) {
        return {};
    }
    return notRegularMessage(path);
}

} // namespace taviro
