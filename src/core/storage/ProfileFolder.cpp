/*
 * Finds the profile folder from TAVIRO_HOME or the platform's generic data location and makes it
 * an absolute path. path() also creates it, owner-only, on first use, and writeProblem turns a
 * failed probe write into a message for a person.
 */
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
    const QString folder = location();
    if (!QFileInfo::exists(folder)) {
        // Only its owner may see or plant anything in it, whatever the umask.
        QDir().mkpath(QFileInfo(folder).absolutePath());
        // The chmod runs only when this call made the folder, so a folder that already exists
        // keeps its mode; the parents made by mkpath get ordinary modes.
        if (::mkdir(QFile::encodeName(folder).constData(), 0700) == 0) {
            ::chmod(QFile::encodeName(folder).constData(), 0700);
        }
    }
    return folder;
}

QString ProfileFolder::location()
{
    QString folder = qEnvironmentVariable("TAVIRO_HOME");
    if (folder.isEmpty()) {
        folder =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/taviro");
    }
    // A relative TAVIRO_HOME is resolved against the current working directory.
    return QDir(folder).absolutePath();
}

QString ProfileFolder::writeProblem(const QString& folder)
{
    // Zero means the probe could be written; any other value is an errno code, shown through
    // strerror.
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
