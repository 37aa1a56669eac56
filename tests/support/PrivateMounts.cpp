/*
 * Gives tests small, full or read-only file systems through Linux mount calls. enter() must
 * succeed first: it moves the process into a mount namespace of its own and makes every mount
 * under / private, so later mounts stay with this process and its children. The other calls act on
 * paths and report only success or failure.
 */
#include "PrivateMounts.h"

#include <QFile>
#include <QProcess>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace taviro {

namespace {

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

} // namespace

bool PrivateMounts::enter(QString* reason)
{
    // This flag lasts for the life of the process, so the namespace is made once and later calls
    // return true at once.
    static bool entered = false;
    if (entered) {
        return true;
    }
    if (::geteuid() != 0) {
        *reason = QStringLiteral("needs root for mounts of its own");
        return false;
    }
    // MS_PRIVATE, applied recursively, keeps mounts made here from spreading back into the host's
    // namespace.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        *reason = QStringLiteral("no mount namespace: ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    entered = true;
    return true;
}

bool PrivateMounts::mountSmallDisk(const QString& folder, qint64 bytes)
{
    // For bytes = 1048576 the options read size=1048576,mode=0700: a 1 MiB file system that only
    // its owner may enter.
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0700";
    return ::mount("tmpfs", native(folder).constData(), "tmpfs", 0, options.constData()) == 0;
}

bool PrivateMounts::mountSmallExt4(const QString& folder, const QString& image, qint64 bytes)
{
    QFile file(image);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !file.resize(bytes)) {
        return false;
    }
    file.close();
    const auto run = [](const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        return process.waitForFinished(60'000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    };
    // -F lets mkfs.ext4 format a plain file without asking, and the mount program sets up the loop
    // device for the image itself.
    return run(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-b"),
                                             QStringLiteral("1024"), image}) &&
           run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop"), image, folder});
}

bool PrivateMounts::makeReadOnly(const QString& folder)
{
    return ::mount(nullptr, native(folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

bool PrivateMounts::makeFileReadOnly(const QString& file)
{
    const QByteArray path = native(file);
    // The first bind gives the file a mount of its own, and only a remount of that bind can make
    // it read-only.
    return ::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, path.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

void PrivateMounts::unmount(const QString& folder)
{
    ::umount2(native(folder).constData(), MNT_DETACH);
}

qint64 PrivateMounts::fillDisk(const QString& fillerFile)
{
    QFile filler(fillerFile);
    // The file is unbuffered, so a short write shows at once that the disk is full, and it is
    // appended to, so an earlier filler file keeps its bytes.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        return 0;
    }
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    // What is left is less than a block: fill that too.
    while (filler.write("x", 1) == 1) {
    }
    return filler.size();
}

} // namespace taviro
