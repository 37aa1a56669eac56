#pragma once

#include "app/InstanceHolder.h"

#include <QLockFile>
#include <QString>

namespace taviro {

class SettingsStore;

// Keeps one copy of the program running per profile folder, with a lock file there. A copy started
// while another runs must go, unless "ForceQuit" says that it replaces a copy that is ending (the
// restart after a forced end); that hand-over lets it through once.
class SingleInstance
{
public:
    // `handOverWaitMs`: how long a replacing copy waits for the ending one to let go of the lock.
    explicit SingleInstance(SettingsStore& settings, const QString& lockPath = defaultLockPath(),
                            int handOverWaitMs = 10'000);

    // What this copy is, written into the lock it takes; the desktop program unless told.
    void setHolder(InstanceHolder holder) { m_holder = holder; }

    // True when this copy may run. Resets "ForceQuit" when it goes on.
    bool claim();
    // After a failed claim: why the lock could not be made when no other copy holds it (a
    // read-only or full profile folder); empty when another copy runs.
    QString failureReason() const { return m_failureReason; }
    bool holdsLock() const { return m_lock.isLocked(); }
    void release() { m_lock.unlock(); }

    QString lockPath() const { return m_lockPath; }
    static QString defaultLockPath();
    static QString alreadyRunningMessage();

private:
    SettingsStore& m_settings;
    QString m_lockPath;
    QLockFile m_lock;
    int m_handOverWaitMs;
    InstanceHolder m_holder = InstanceHolder::Desktop;
    QString m_failureReason;
};

} // namespace taviro
