#include "cli/RecorderPresence.h"

#include <QLockFile>
#include <QSysInfo>

#include <cerrno>
#include <csignal>

namespace taviro {

bool recorderRuns(const QString& lockPath)
{
    QLockFile lock(lockPath);
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application) || pid <= 0) {
        return false;
    }
    if (!host.isEmpty() && host != QSysInfo::machineHostName()) {
        // A profile on a shared folder, locked by another machine: it does record.
        return true;
    }
    // A lock left behind by a killed process names a process that is gone.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace taviro
