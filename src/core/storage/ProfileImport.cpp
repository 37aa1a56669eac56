#include "storage/ProfileImport.h"

#include "base/StepPause.h"
#include "storage/PrivateFile.h"
#include "storage/SettingsStore.h"
#include "storage/SqliteConnection.h"
#include "storage/SqliteStatement.h"
#include "storage/settings/OptionsSettings.h"
#include "storage/usagelog/DatabaseBackup.h"
#include "storage/usagelog/UsageLog.h"
#include "storage/usagelog/UsageLogError.h"
#include "storage/usagelog/UsageLogFileCopy.h"
#include "storage/usagelog/UsageLogFiles.h"
#include "storage/usagelog/UsageLogRowMerge.h"

#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace taviro {

namespace {

const QString SettingsName = QStringLiteral("settings.db");
const QString StagedSuffix = QStringLiteral(".import");
// Present from the moment every staged file is complete until the last one is in place.
const QString MarkerName = QStringLiteral("import.committed");
// Present while rows are merged into the target's log: a kill leaves the merge's journal, which
// the next start rolls back.
const QString MergeMarkerName = QStringLiteral("import.merging");

struct ProfileLog
{
    QString path;
    QString key;
};

QString tr(const char* text)
{
    return QCoreApplication::translate("ProfileImport", text);
}

[[noreturn]] void refuse(const QString& message)
{
    throw UsageLogError(UsageLogError::Kind::Other, message);
}

// Where the settings at settingsPath put the log of the profile in folder, and the log's key (the
// database password).
ProfileLog logOf(const QString& settingsPath, const QString& folder)
{
    SettingsStore settings(settingsPath, SettingsStore::Access::ReadOnly);
    const OptionsSettings options(settings);
    return {UsageLog::chooseDatabasePath(options.databasePath(), folder), options.databasePassword()};
}

// The files an import puts in the target, by their final paths; the log and its backup always sit
// at the default place there, whatever folder the source kept them in.
QStringList finalPaths(const QString& targetFolder)
{
    const QString log = UsageLog::chooseDatabasePath({}, targetFolder);
    return {DatabaseBackup::backupPathFor(log), log, QDir(targetFolder).filePath(SettingsName)};
}

void removeFile(const QString& path)
{
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT) {
        refuse(tr("Cannot remove %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    }
}

// A database's journal, write-ahead log and its index, which must not be read into a new file of
// its name.
void removeCompanionsOf(const QString& path)
{
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        removeFile(path + QLatin1StringView(suffix));
    }
}

void removeStaged(const QString& targetFolder)
{
    for (const QString& path : finalPaths(targetFolder)) {
        removeFile(path + StagedSuffix);
        removeCompanionsOf(path + StagedSuffix);
    }
}

// The bytes of a small file, read without following a link.
void copySmallFile(const QString& source, const QString& target)
{
    QString problem;
    const int from = PrivateFile::open(source, O_RDONLY, &problem);
    if (from < 0) {
        refuse(tr("Cannot read %1: %2").arg(source, problem));
    }
    QFile reader;
    reader.open(from, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    const QByteArray bytes = reader.readAll();
    const int to = PrivateFile::open(target, O_WRONLY | O_CREAT | O_EXCL, &problem);
    if (to < 0) {
        refuse(tr("Cannot write %1: %2").arg(target, problem));
    }
    QFile writer;
    writer.open(to, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    if (writer.write(bytes) != bytes.size() || !writer.flush()) {
        refuse(tr("Cannot write %1: %2").arg(target, writer.errorString()));
    }
}

// The settings as they are now. A file closed by its last
// program holds everything and is copied byte for byte; one in use has part of it in the
// write-ahead log, so it is copied through the engine, which reads the program's own index of
// it. Either way nothing is made beside the source: an index made there by root would keep its
// owner from opening the settings.
void copySettings(const QString& sourceFolder, const QString& staged)
{
    const QString source = QDir(sourceFolder).filePath(SettingsName);
    if (!PrivateFile::isUsable(source) || !QFileInfo(source).isFile()) {
        refuse(tr("No settings of Taviro in %1.").arg(sourceFolder));
    }
    if (QFileInfo(source + QStringLiteral("-wal")).size() == 0 ||
        !QFileInfo::exists(source + QStringLiteral("-shm"))) {
        copySmallFile(source, staged);
    } else {
        SqliteConnection reader;
        SqliteConnection copy;
        if (!reader.open(source, SqliteConnection::OpenMode::ReadOnly)) {
            refuse(tr("Cannot read %1: %2").arg(source, reader.errorMessage()));
        }
        if (!copy.open(staged)) {
            refuse(tr("Cannot write %1: %2").arg(staged, copy.errorMessage()));
        }
        sqlite3_backup* backup = sqlite3_backup_init(copy.handle(), "main", reader.handle(), "main");
        if (backup == nullptr) {
            refuse(tr("Cannot copy %1: %2").arg(source, copy.errorMessage()));
        }
        sqlite3_backup_step(backup, -1);
        if (const int result = sqlite3_backup_finish(backup); result != SQLITE_OK) {
            refuse(tr("Cannot copy %1: %2").arg(source, QString::fromUtf8(sqlite3_errstr(result))));
        }
    }
    ::chmod(QFile::encodeName(staged).constData(), S_IRUSR | S_IWUSR);
}

// The copied settings with the log at its default place, where the import puts it.
void pointAtDefaultLog(const QString& staged)
{
    {
        SettingsStore settings(staged);
        if (!OptionsSettings(settings).setDatabasePath({})) {
            refuse(tr("Cannot write %1.").arg(staged));
        }
    }
    UsageLogFiles::syncFile(staged);
}

void writeMarker(const QString& targetFolder, const QString& name)
{
    const QString marker = QDir(targetFolder).filePath(name);
    QString problem;
    const int descriptor = PrivateFile::open(marker, O_WRONLY | O_CREAT | O_TRUNC, &problem);
    if (descriptor < 0) {
        refuse(tr("Cannot write %1: %2").arg(marker, problem));
    }
    ::fsync(descriptor);
    ::close(descriptor);
    UsageLogFiles::syncFolderOf(marker);
}

// Beside the settings already staged, the log and its backup; then the commit.
ProfileImport::Outcome copyWhole(const ProfileLog& source, const QString& targetFolder)
{
    const QStringList finals = finalPaths(targetFolder);
    const QString stagedBackup = finals.at(0) + StagedSuffix;
    const QString stagedLog = finals.at(1) + StagedSuffix;
    try {
        pointAtDefaultLog(finals.at(2) + StagedSuffix);
        pauseAtStep("import-settings-staged");
        // Page by page: a damaged log fails here rather than becoming the service's.
        UsageLogFileCopy::copyPages(source.path, source.key, stagedLog);
        UsageLogFiles::syncFile(stagedLog);
        pauseAtStep("import-log-staged");
        const QString sourceBackup = DatabaseBackup::backupPathFor(source.path);
        UsageLogFileCopy::copyBytes(QFileInfo(sourceBackup).isFile() ? sourceBackup : stagedLog, source.key,
                                    stagedBackup);
        UsageLogFiles::syncFile(stagedBackup);
        pauseAtStep("import-backup-staged");
    } catch (...) {
        removeStaged(targetFolder);
        throw;
    }
    writeMarker(targetFolder, MarkerName);
    pauseAtStep("import-committed");
    ProfileImport::completeInterrupted(targetFolder);
    return {ProfileImport::Way::Copied, UsageLogRowMerge::rowCount(finals.at(1), source.key)};
}

} // namespace

bool ProfileImport::leftSomething(const QString& targetFolder)
{
    const QDir folder(targetFolder);
    if (folder.exists(MarkerName) || folder.exists(MergeMarkerName)) {
        return true;
    }
    for (const QString& path : finalPaths(targetFolder)) {
        if (QFileInfo::exists(path + StagedSuffix)) {
            return true;
        }
    }
    return false;
}

ProfileImport::Outcome ProfileImport::run(const QString& sourceFolder, const QString& targetFolder)
{
    completeInterrupted(targetFolder);
    const QString source = QFileInfo(sourceFolder).canonicalFilePath();
    if (source.isEmpty() || !QFileInfo(source).isDir()) {
        refuse(tr("There is no folder %1.").arg(sourceFolder));
    }
    if (!QDir().mkpath(targetFolder)) {
        refuse(tr("Cannot make the folder %1.").arg(targetFolder));
    }
    ::chmod(QFile::encodeName(targetFolder).constData(), S_IRWXU);
    if (source == QFileInfo(targetFolder).canonicalFilePath()) {
        refuse(tr("%1 is the service's own profile.").arg(sourceFolder));
    }
    // The source's settings are read from their copy: nothing is opened in the source folder
    // but the log and its backup, which are only read.
    const QString stagedSettings = finalPaths(targetFolder).at(2) + StagedSuffix;
    ProfileLog sourceLog;
    try {
        copySettings(source, stagedSettings);
        sourceLog = logOf(stagedSettings, source);
        if (!PrivateFile::isUsable(sourceLog.path) || !QFileInfo(sourceLog.path).isFile()) {
            refuse(tr("There is no usage log in %1.").arg(sourceFolder));
        }
        const ProfileLog targetLog = logOf(QDir(targetFolder).filePath(SettingsName), targetFolder);
        if (QFileInfo(targetLog.path).isFile() &&
            UsageLogRowMerge::rowCount(targetLog.path, targetLog.key) > 0) {
            removeStaged(targetFolder);
            writeMarker(targetFolder, MergeMarkerName);
            const qint64 added =
                UsageLogRowMerge::merge(sourceLog.path, sourceLog.key, targetLog.path, targetLog.key);
            removeFile(QDir(targetFolder).filePath(MergeMarkerName));
            return {Way::Merged, added};
        }
    } catch (...) {
        removeStaged(targetFolder);
        throw;
    }
    return copyWhole(sourceLog, targetFolder);
}

void ProfileImport::completeInterrupted(const QString& targetFolder)
{
    const QString marker = QDir(targetFolder).filePath(MarkerName);
    if (!QFileInfo::exists(marker)) {
        removeStaged(targetFolder);
        const QString mergeMarker = QDir(targetFolder).filePath(MergeMarkerName);
        if (QFileInfo::exists(mergeMarker)) {
            const ProfileLog log = logOf(QDir(targetFolder).filePath(SettingsName), targetFolder);
            if (QFileInfo(log.path).isFile()) {
                UsageLogRowMerge::rollBackCutShort(log.path, log.key);
            }
            removeFile(mergeMarker);
        }
        return;
    }
    const char* const movedSteps[] = {"import-backup-moved", "import-log-moved", "import-settings-moved"};
    const QStringList finals = finalPaths(targetFolder);
    for (qsizetype index = 0; index < finals.size(); ++index) {
        const QString staged = finals.at(index) + StagedSuffix;
        if (!QFileInfo::exists(staged)) {
            continue;
        }
        removeCompanionsOf(finals.at(index));
        UsageLogFiles::replace(staged, finals.at(index));
        UsageLogFiles::syncFolderOf(staged);
        pauseAtStep(movedSteps[index]);
    }
    removeFile(marker);
    UsageLogFiles::syncFolderOf(marker);
}

} // namespace taviro
