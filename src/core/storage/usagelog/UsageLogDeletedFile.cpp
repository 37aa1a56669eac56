#include "storage/usagelog/UsageLogDeletedFile.h"

#include "storage/SqliteConnection.h"
#include "storage/usagelog/DatabaseBackup.h"
#include "storage/usagelog/UsageLog.h"
#include "storage/usagelog/UsageLogFileCopy.h"
#include "storage/usagelog/UsageLogFiles.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace taviro {

void UsageLogDeletedFile::rewriteIfDeleted(UsageLog& log, SqliteConnection& connection)
{
    const QString path = log.path();
    struct stat status
    {};
    // Whatever file has the name is the log; only a name that has gone is noticed.
    if (::stat(QFile::encodeName(path).constData(), &status) == 0 || errno != ENOENT) {
        return;
    }
    const QString key = log.key();
    const QString fresh = UsageLogFiles::unusedName(path + QStringLiteral(".restoring"));
    QString source;
    try {
        // The open connection still reads the deleted file, every row of this session included.
        UsageLogFileCopy::copyOpenLog(connection, key, fresh);
        source = QCoreApplication::translate("UsageLogDeletedFile", "with every row it held");
    } catch (const UsageLogError&) {
        try {
            UsageLogFileCopy::copyPages(DatabaseBackup::backupPathFor(path), key, fresh);
            source = QCoreApplication::translate("UsageLogDeletedFile", "from its backup");
        } catch (const UsageLogError& error) {
            qWarning().noquote() << QCoreApplication::translate(
                                        "UsageLog",
                                        "The usage log %1 was deleted and cannot be written again: %2")
                                        .arg(path, error.message());
            return;
        }
    }
    try {
        UsageLogFiles::moveWithoutReplacing(fresh, path);
    } catch (const UsageLogError& error) {
        // Someone made a file of that name meanwhile: it is theirs; the rows stay in the open file.
        QFile::remove(fresh);
        qWarning().noquote() << error.message();
        return;
    }
    UsageLogFiles::syncFolderOf(path);
    log.close();
    // What is left of the deleted file's write-ahead log must never be read into the new file.
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    log.open(path, key, true);
    log.useWriteAheadLog();
    qWarning().noquote() << QCoreApplication::translate(
                                "UsageLog", "The usage log %1 was deleted while Taviro was recording; it was "
                                            "written again %2, and recording goes on in it.")
                                .arg(path, source);
}

} // namespace taviro
