#include "storage/ProfileFolder.h"

#include "storage/FolderWriteProbe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstring>
#include <sys/stat.h>

namespace taviro {

QString ProfileFolder::path()
{
    QString folder = qEnvironmentVariable("TAVIRO_HOME");
    if (folder.isEmpty()) {
        folder =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/taviro");
    }
    const QString absolute = QDir(folder).absolutePath();
    if (!QFileInfo::exists(absolute)) {
        // Only its owner may see or plant anything in it, whatever the umask.
        QDir().mkpath(QFileInfo(absolute).absolutePath());
        if (::mkdir(QFile::encodeName(absolute).constData(), 0700) == 0) {
            ::chmod(QFile::encodeName(absolute).constData(), 0700);
        }
    }
    return absolute;
}

QString ProfileFolder::writeProblem(const QString& folder)
{
    const int error = FolderWriteProbe::writeError(folder);
    if (error == 0) {
        return {};
    }
    return QCoreApplication::translate("ProfileFolder", "the folder %1 cannot be written (%2)")
        .arg(folder, QString::fromLocal8Bit(std::strerror(error)));
}

QString ProfileFolder::filePath(const QString& fileName)
{
    return QDir(path()).filePath(fileName);
}

} // namespace taviro
