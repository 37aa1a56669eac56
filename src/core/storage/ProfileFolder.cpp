#include "storage/ProfileFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace taviro {

QString ProfileFolder::path()
{
    const QString folder = location();
    QDir().mkpath(folder);
    return folder;
}

QString ProfileFolder::location()
{
    QString folder = qEnvironmentVariable("TAVIRO_HOME");
    if (folder.isEmpty()) {
        folder =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/taviro");
    }
    return QDir(folder).absolutePath();
}

QString ProfileFolder::writeProblem(const QString& folder)
{
    const auto problem = [&folder](int error) {
        return QCoreApplication::translate("ProfileFolder", "the folder %1 cannot be written (%2)")
            .arg(folder, QString::fromLocal8Bit(std::strerror(error)));
    };
    const QByteArray probe = QFile::encodeName(QDir(folder).filePath(
        QStringLiteral(".taviro-probe-") + QString::number(QCoreApplication::applicationPid())));
    const int descriptor = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return problem(errno);
    }
    // A full disk still lets a file be made; the first block written is what fails.
    const QByteArray block(4096, '\0');
    const bool written = ::write(descriptor, block.constData(), size_t(block.size())) == block.size() &&
                         ::fsync(descriptor) == 0;
    const int error = errno;
    ::close(descriptor);
    ::unlink(probe.constData());
    return written ? QString() : problem(error);
}

QString ProfileFolder::filePath(const QString& fileName)
{
    return QDir(path()).filePath(fileName);
}

} // namespace taviro
