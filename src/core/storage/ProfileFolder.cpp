#include "storage/ProfileFolder.h"

#include <QDir>
#include <QStandardPaths>

namespace taviro {

QString ProfileFolder::path()
{
    QString folder = qEnvironmentVariable("TAVIRO_HOME");
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/taviro");
    }
    QDir().mkpath(folder);
    return QDir(folder).absolutePath();
}

QString ProfileFolder::filePath(const QString& fileName)
{
    return QDir(path()).filePath(fileName);
}

} // namespace taviro
