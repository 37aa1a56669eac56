#include "LoopDisk.h"

#include "PrivateMounts.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace taviro {

LoopDisk::LoopDisk(const QString& image, const QString& folder, qint64 bytes)
    : m_image(image)
    , m_folder(folder)
{
    QFile file(image);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !file.resize(bytes)) {
        m_reason = QStringLiteral("cannot make the image file");
        return;
    }
    file.close();
    if (run(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-F"), image})) {
        m_mounted = mount();
    }
}

LoopDisk::LoopDisk(const QString& image, const QString& folder)
    : m_image(image)
    , m_folder(folder)
{
    m_mounted = mount();
}

LoopDisk::~LoopDisk()
{
    unmount();
}

bool LoopDisk::mount()
{
    if (!PrivateMounts::enter(&m_reason)) {
        return false;
    }
    return QDir().mkpath(m_folder) &&
           run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop"), m_image, m_folder});
}

bool LoopDisk::snapshot(const QString& copy) const
{
    QFile::remove(copy);
    // A plain read of the backing file: what the loop device wrote to it is there, what the file
    // system above still holds in its page cache is not.
    return QFile::copy(m_image, copy);
}

void LoopDisk::unmount()
{
    if (m_mounted) {
        // Detaching also frees the loop device once nothing uses the mount.
        run(QStringLiteral("umount"), {m_folder});
        m_mounted = false;
    }
}

bool LoopDisk::run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        m_reason = program + QStringLiteral(": ") + QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }
    return true;
}

} // namespace taviro
