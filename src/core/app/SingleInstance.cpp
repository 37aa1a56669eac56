#include "app/SingleInstance.h"

#include <QCoreApplication>

#include "storage/ProfileFolder.h"
#include "storage/settings/OptionsSettings.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace taviro {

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
    if (m_lock.tryLock(0)) {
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
    if (m_lock.tryLock(m_handOverWaitMs)) {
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
