/*
 * Gives the usage log's file steps that must not clobber or half-write a file: private creation,
 * no-replace moves, atomic replacement, kept second names, flushes to disk and a cheap identity of
 * a file's contents. Failing POSIX calls go through RaiseForErrno, so callers get a UsageLogError
 * whose kind tells them what to do, such as TargetExists when a name is taken. The sync helpers
 * stay silent when they cannot open their target.
 */
#include "storage/usagelog/UsageLogFiles.h"

#include "storage/usagelog/UsageLogError.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace taviro {

namespace {

// Errors not listed here become Other, and the message carries the system's own text after what
// was being done.
[[noreturn]] void RaiseForErrno(int error, const QString& doing)
{
    UsageLogError::Kind kind = UsageLogError::Kind::Other;
    switch (error) {
    case EEXIST:
        kind = UsageLogError::Kind::TargetExists;
        break;
    case ENOENT:
        kind = UsageLogError::Kind::Missing;
        break;
    case ENOSPC:
    case EDQUOT:
        kind = UsageLogError::Kind::DiskFull;
        break;
    case EROFS:
    case EACCES:
    case EPERM:
        kind = UsageLogError::Kind::ReadOnly;
        break;
    default:
        break;
    }
    throw UsageLogError(kind, doing + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace

bool UsageLogFiles::hasPlainSqliteHeader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    // Sixteen bytes including the closing zero; a file shorter than that reads fewer bytes and
    // compares unequal, so it gives false.
    static const QByteArray Header("SQLite format 3", 16); // with its closing zero byte
    return file.read(Header.size()) == Header;
}

void UsageLogFiles::createPrivateFile(const QString& path)
{
    // O_EXCL makes an existing name fail with EEXIST, and so TargetExists; mode 0600 applies only
    // because the file is new.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        RaiseForErrno(errno, QStringLiteral("cannot create ") + path);
    }
    ::close(descriptor);
}

void UsageLogFiles::moveWithoutReplacing(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // RENAME_NOREPLACE fails with EEXIST instead of replacing an existing target.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) {
        return;
    }
    // EINVAL or ENOSYS mean the flag or the call is not supported, so the hard-link fallback
    // follows; any other error is real.
    if (errno != EINVAL && errno != ENOSYS) {
        RaiseForErrno(errno, QStringLiteral("cannot move ") + from + QStringLiteral(" to ") + to);
    }
    // A file system without no-replace renames: a hard link refuses an existing name as well.
    if (::link(source.constData(), target.constData()) != 0) {
        // link also fails with EEXIST, so the fallback keeps the no-replace rule.
        RaiseForErrno(errno, QStringLiteral("cannot move ") + from + QStringLiteral(" to ") + to);
    }
    ::unlink(source.constData());
}

void UsageLogFiles::replace(const QString& replacement, const QString& path)
{
    // rename replaces the target in one step, so a reader of path sees either the old file or the
    // whole replacement.
    if (::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(path).constData()) != 0) {
        RaiseForErrno(errno,
                      QStringLiteral("cannot put ") + replacement + QStringLiteral(" in place of ") + path);
    }
}

void UsageLogFiles::keepCopy(const QString& path, const QString& copy)
{
    // A hard link costs no copying but fails across file systems (EXDEV); then a full byte copy is
    // made instead.
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(copy).constData()) == 0) {
        return;
    }
    if (!QFile::copy(path, copy)) {
        throw UsageLogError(UsageLogError::Kind::Other,
                            QStringLiteral("cannot keep a copy of ") + path + QStringLiteral(" as ") + copy);
    }
}

QString UsageLogFiles::unusedName(const QString& base)
{
    QString name = base;
    // With base "log.restoring" taken, this tries "log.restoring-2", then "-3", and so on. It only
    // checks, so the name can still be taken before it is used.
    for (int number = 2; QFileInfo::exists(name); ++number) {
        name = base + QLatin1Char('-') + QString::number(number);
    }
    return name;
}

void UsageLogFiles::syncFile(const QString& path)
{
    // O_NOFOLLOW refuses a symbolic link at the name.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

void UsageLogFiles::syncFolderOf(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    // A rename is only durable once the folder holding the entry is flushed.
    const int descriptor = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

void UsageLogFiles::moveCompanions(const QString& from, const QString& to)
{
    // Each companion moves only if it exists; if the -wal move succeeds and the -shm target
    // already exists, the second move throws and the -wal stays moved.
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFileInfo::exists(from + suffix)) {
            moveWithoutReplacing(from + suffix, to + suffix);
        }
    }
}

QString UsageLogFiles::fingerprint(const QString& path)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    struct stat status
    {};
    // A missing path, a folder or any other non-regular file gives the empty string.
    if (::stat(QFile::encodeName(file).constData(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return {};
    }
    // Gives text such as "/abs/path|dev|ino|size|mtime.ns|ctime.ns"; the nanosecond times keep two
    // writes within one second apart.
    return file + QLatin1Char('|') +
           QStringList{QString::number(status.st_dev), QString::number(status.st_ino),
                       QString::number(status.st_size),
                       QString::number(status.st_mtim.tv_sec) + QLatin1Char('.') +
                           QString::number(status.st_mtim.tv_nsec),
                       QString::number(status.st_ctim.tv_sec) + QLatin1Char('.') +
                           QString::number(status.st_ctim.tv_nsec)}
               .join(QLatin1Char('|'));
}

} // namespace taviro
