#include "app/SingleInstance.h"

#include <QCoreApplication>

#include "storage/ProfileFolder.h"
#include "storage/settings/OptionsSettings.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>

namespace taviro {

namespace {

// The lock file is made by QLockFile with the umask's mode; this one leaves it to its owner.
bool tryPrivateLock(QLockFile& lock, int timeoutMs)
{
    const mode_t previous = ::umask(S_IRWXG | S_IRWXO);
    const bool locked = lock.tryLock(timeoutMs);
    ::umask(previous);
    return locked;
}

// Only a lock read whole, of this machine, whose process is gone: one being written just now by a
// copy that is starting is not.
bool isStale(const QLockFile& lock)
{
    qint64 pid = 0;
    QString host;
    QString application;
    return lock.getLockInfo(&pid, &host, &application) && pid > 0 &&
           (host.isEmpty() || host == QSysInfo::machineHostName()) && ::kill(pid_t(pid), 0) != 0 &&
           errno == ESRCH;
}

} // namespace

SingleInstance::SingleInstance(SettingsStore& settings, const QString& lockPath, int handOverWaitMs)
    : m_settings(settings)
    , m_lockPath(lockPath)
    , m_lock(lockPath)
    , m_handOverWaitMs(handOverWaitMs)
{
    // Only a lock whose process is gone is stale; a long-running copy keeps its lock.
    m_lock.setStaleLockTime(0);
}

bool SingleInstance::claim()
{
    OptionsSettings options(m_settings);
    m_failureReason.clear();
    // QLockFile clears a stale lock only when it can write a lock of its own beside it, which a
    // full disk does not allow: a lock whose process is gone is removed here first.
    if (!tryPrivateLock(m_lock, 0) && m_lock.error() == QLockFile::LockFailedError && isStale(m_lock)) {
        m_lock.removeStaleLockFile();
    }
    if (m_lock.isLocked() || tryPrivateLock(m_lock, 0)) {
        writeInstanceHolder(m_lockPath, m_holder);
        options.setForceQuit(false);
        return true;
    }
    if (m_lock.error() != QLockFile::LockFailedError) {
        m_failureReason = ProfileFolder::writeProblem(QFileInfo(m_lockPath).absolutePath());
        if (m_failureReason.isEmpty()) {
            m_failureReason = QCoreApplication::translate("SingleInstance", "the lock file %1 cannot be made")
                                  .arg(m_lockPath);
        }
        m_failureReason =
            QCoreApplication::translate("SingleInstance", "Taviro cannot start: %1.").arg(m_failureReason);
        return false;
    }
    if (!options.forceQuit()) {
        return false;
    }
    // The copy being replaced is on its way out: take its lock once it has gone, and go on
    // even if it is slow to go.
    if (tryPrivateLock(m_lock, m_handOverWaitMs)) {
        writeInstanceHolder(m_lockPath, m_holder);
    }
    options.setForceQuit(false);
    return true;
}

QString SingleInstance::defaultLockPath()
{
    return ProfileFolder::filePath(QStringLiteral("taviro.lock"));
}

QString SingleInstance::alreadyRunningMessage()
{
    return QCoreApplication::translate(
        "SingleInstance", "Only one instance of Taviro can exist at any one time to avoid data corruption.  "
                          "This instance will now exit.");
}

} // namespace taviro
