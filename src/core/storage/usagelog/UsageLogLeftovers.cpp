#include "storage/usagelog/UsageLogLeftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

namespace taviro {

bool UsageLogLeftovers::isLeftover(const QString& fileName, const QString& logFileName)
{
    const QString log = QRegularExpression::escape(logFileName);
    const QString companion = QStringLiteral("(-wal|-shm|-journal)?");
    const QString numbered = QStringLiteral("(-[0-9]+)?");
    // The backup's new copy, a salvaged copy (and the compacted copy made for it), an archive being
    // written. A restore's copy is the restore's own to undo, with a message (UsageLogRestore).
    const QRegularExpression temporary(
        QStringLiteral(
            "^(%1(ackup\\.new|\\.salvage)%2(\\.partial%2)?|.+ and before - %1\\.partial%2)%3$")
            .arg(log, numbered, companion));
    return temporary.match(fileName).hasMatch();
}

QStringList UsageLogLeftovers::removeBeside(const QString& logPath)
{
    const QFileInfo log(logPath);
    QStringList removed;
    const QDir folder = log.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::System | QDir::Hidden)) {
        if (!isLeftover(name, log.fileName())) {
            continue;
        }
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        struct stat status
        {};
        // Unlinking a symbolic link leaves the file it points to alone.
        if (::lstat(path.constData(), &status) == 0 && (S_ISREG(status.st_mode) || S_ISLNK(status.st_mode)) &&
            ::unlink(path.constData()) == 0) {
            removed.append(name);
        }
    }
    return removed;
}

} // namespace taviro
