#pragma once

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

    // True when this copy may run. Resets "ForceQuit" when it goes on.
    bool claim();
    bool holdsLock() const { return m_lock.isLocked(); }
    void release() { m_lock.unlock(); }

    static QString defaultLockPath();
    static QString alreadyRunningMessage();

private:
    SettingsStore& m_settings;
    QLockFile m_lock;
    int m_handOverWaitMs;
};

} // namespace taviro
