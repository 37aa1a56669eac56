#pragma once

#include <QObject>
#include <QTimer>

#include <sys/stat.h>

namespace taviro {

// Without TZ, glibc looks at /etc/localtime at every local-time conversion, which a program
// converting a dozen times a second pays for in system calls. Pinning TZ to that same file stops
// the look-ups; this object then looks once a minute and has glibc read the file again when the
// system's time zone changed.
class LocalZoneFile final : public QObject
{
    Q_OBJECT

public:
    // Before any thread starts: TZ is set only when the environment leaves it unset.
    static void pin();

    explicit LocalZoneFile(QObject* parent = nullptr);
    void followChanges(int intervalMs = 60'000);
    // True when the file changed since the last look and glibc was told to read it again.
    bool checkForChange();

private:
    struct Identity
    {
        struct stat link
        {};
        struct stat file
        {};
        bool operator==(const Identity& other) const;
    };
    static Identity identityNow();

    QTimer m_timer;
    Identity m_seen;
    bool m_alternateSpelling = false;
};

} // namespace taviro
