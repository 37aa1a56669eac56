#include "app/InstanceHolder.h"

#include "storage/PrivateFile.h"

#include <QFile>
#include <QLockFile>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace taviro {

namespace {

// QLockFile reads the lines it wrote itself (the process, its name, the machine, ...) and passes
// over any further one; this line of ours follows them.
const QByteArray HolderTag = QByteArrayLiteral("taviro-holder=");

QByteArray holderName(InstanceHolder holder)
{
    return holder == InstanceHolder::Recorder ? QByteArrayLiteral("recorder") : QByteArrayLiteral("desktop");
}

InstanceHolder holderIn(const QString& lockPath)
{
    QFile file(lockPath);
    if (!file.open(QIODevice::ReadOnly)) {
        return InstanceHolder::Desktop;
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line == HolderTag + holderName(InstanceHolder::Recorder)) {
            return InstanceHolder::Recorder;
        }
    }
    return InstanceHolder::Desktop;
}

} // namespace

bool writeInstanceHolder(const QString& lockPath, InstanceHolder holder)
{
    const int descriptor = PrivateFile::open(lockPath, O_WRONLY | O_APPEND);
    if (descriptor < 0) {
        return false;
    }
    const QByteArray line = HolderTag + holderName(holder) + '\n';
    const bool written = ::write(descriptor, line.constData(), size_t(line.size())) == line.size();
    ::close(descriptor);
    return written;
}

std::optional<InstanceHolder> runningInstanceHolder(const QString& lockPath)
{
    QLockFile lock(lockPath);
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application) || pid <= 0) {
        return std::nullopt;
    }
    // A profile on a shared folder locked by another machine: that copy runs, as far as can be told.
    const bool runs = (!host.isEmpty() && host != QSysInfo::machineHostName()) ||
                      ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
    return runs ? std::optional(holderIn(lockPath)) : std::nullopt;
}

} // namespace taviro
