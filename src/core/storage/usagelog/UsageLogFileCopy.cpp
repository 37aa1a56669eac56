#include "storage/usagelog/UsageLogFileCopy.h"

#include "base/StepPause.h"
#include "storage/PrivateFile.h"
#include "storage/SqliteConnection.h"
#include "storage/usagelog/UsageLogConnection.h"
#include "storage/usagelog/UsageLogError.h"
#include "storage/usagelog/UsageLogFiles.h"
#include "storage/usagelog/UsageLogSql.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>

#include <fcntl.h>
#include <functional>

namespace taviro {

namespace {

const QString WalSuffix = QStringLiteral("-wal");
const QString ShmSuffix = QStringLiteral("-shm");

void copyFile(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        throw UsageLogError(UsageLogError::Kind::Other, QStringLiteral("cannot read ") + from +
                                                            QStringLiteral(": ") + source.errorString());
    }
    // A new file of the owner's only, or the empty one just made for the copy: never a file that a
    // link in its place points to.
    QString problem;
    const int descriptor = PrivateFile::open(to, O_WRONLY | O_CREAT | O_TRUNC, &problem);
    if (descriptor < 0) {
        throw UsageLogError(UsageLogError::Kind::Other, QStringLiteral("cannot write ") + problem);
    }
    QFile target;
    target.open(descriptor, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    QByteArray buffer(1 << 18, Qt::Uninitialized);
    for (;;) {
        const qint64 read = source.read(buffer.data(), buffer.size());
        if (read < 0) {
            throw UsageLogError(UsageLogError::Kind::Other, QStringLiteral("cannot read ") + from);
        }
        if (read == 0) {
            break;
        }
        if (target.write(buffer.constData(), read) != read) {
            throw UsageLogError(target.error() == QFileDevice::ResourceError ? UsageLogError::Kind::DiskFull
                                                                             : UsageLogError::Kind::Other,
                                QStringLiteral("cannot write ") + to + QStringLiteral(": ") +
                                    target.errorString());
        }
    }
    if (!target.flush()) {
        throw UsageLogError(UsageLogError::Kind::DiskFull, QStringLiteral("cannot write ") + to);
    }
}

// Makes target (mode 0600), fills it, leaves it with its rollback journal and on the disk; on
// any failure removes what it made.
void makeCopy(const QString& target, const QString& key, const std::function<void()>& fill)
{
    UsageLogFiles::createPrivateFile(target);
    try {
        fill();
        pauseAtStep("copy-filled");
        {
            // Opening reads every whole commit of a copied write-ahead log into the file (a frame
            // caught half-written fails its checksum and is left out); the copy then keeps a
            // rollback journal like any closed log.
            const auto copy = UsageLogConnection::Open(target, key);
            UsageLogSql::execute(*copy, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            UsageLogSql::execute(*copy, QStringLiteral("PRAGMA journal_mode = DELETE"));
        }
        QFile::remove(target + WalSuffix);
        QFile::remove(target + ShmSuffix);
        UsageLogFiles::syncFile(target);
    } catch (...) {
        QFile::remove(target);
        QFile::remove(target + WalSuffix);
        QFile::remove(target + ShmSuffix);
        throw;
    }
}

// Every page of source into target (made already, empty) through the engine.
void copyPagesOf(SqliteConnection& source, const QString& key, const QString& target)
{
    SqliteConnection copy;
    if (!copy.open(target, SqliteConnection::OpenMode::ReadWrite, key)) {
        UsageLogError::Raise(copy.errorCode(), copy.errorMessage());
    }
    sqlite3_backup* backup = sqlite3_backup_init(copy.handle(), "main", source.handle(), "main");
    if (backup == nullptr) {
        UsageLogError::Raise(sqlite3_extended_errcode(copy.handle()),
                             QString::fromUtf8(sqlite3_errmsg(copy.handle())));
    }
    sqlite3_backup_step(backup, -1);
    const int result = sqlite3_backup_finish(backup);
    if (result != SQLITE_OK) {
        UsageLogError::Raise(result, QString::fromUtf8(sqlite3_errmsg(copy.handle())));
    }
}

} // namespace

void UsageLogFileCopy::copyBytes(const QString& databasePath, const QString& key, const QString& target)
{
    makeCopy(target, key, [&] {
        const auto source = UsageLogConnection::Open(databasePath, key);
        // A read transaction: until it ends no checkpoint writes into the file a change this
        // reader cannot see, and the write-ahead log is not started afresh; the program's
        // commits go on as appends to it.
        UsageLogSql::execute(*source, QStringLiteral("BEGIN"));
        {
            SqliteStatement read =
                UsageLogSql::prepare(*source, QStringLiteral("SELECT count(*) FROM sqlite_master"));
            UsageLogSql::step(read);
        }
        copyFile(databasePath, target);
        // The file may lack commits the write-ahead log still holds: its copy goes beside the new
        // file, and makeCopy's opening reads them in.
        if (QFile::exists(databasePath + WalSuffix)) {
            copyFile(databasePath + WalSuffix, target + WalSuffix);
        }
        source->exec(QStringLiteral("COMMIT"));
    });
}

void UsageLogFileCopy::copyPages(const QString& databasePath, const QString& key, const QString& target)
{
    makeCopy(target, key, [&] {
        const auto source = UsageLogConnection::Open(databasePath, key);
        copyPagesOf(*source, key, target);
    });
}

void UsageLogFileCopy::copyOpenLog(SqliteConnection& source, const QString& key, const QString& target)
{
    makeCopy(target, key, [&] { copyPagesOf(source, key, target); });
}

} // namespace taviro
