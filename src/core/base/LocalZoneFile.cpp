#include "base/LocalZoneFile.h"

#include <cstdlib>
#include <ctime>

namespace taviro {

namespace {

constexpr const char* ZoneFile = "/etc/localtime";
// glibc reads the zone again only when TZ's text changes, so a change of the file is announced
// by switching between two spellings of the same path.
constexpr const char* PinnedZone = ":/etc/localtime";
constexpr const char* PinnedZoneAgain = ":/etc/./localtime";
bool g_pinned = false;

bool sameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           sameTime(a.st_mtim, b.st_mtim) && sameTime(a.st_ctim, b.st_ctim);
}

} // namespace

bool LocalZoneFile::Identity::operator==(const Identity& other) const
{
    return sameFile(link, other.link) && sameFile(file, other.file);
}

void LocalZoneFile::pin()
{
    // A zone the person chose for this program is theirs: it is neither pinned nor followed.
    g_pinned = std::getenv("TZ") == nullptr;
    if (!g_pinned) {
        return;
    }
    setenv("TZ", PinnedZone, 1);
    tzset();
}

LocalZoneFile::LocalZoneFile(QObject* parent)
    : QObject(parent)
    , m_seen(identityNow())
{
    connect(&m_timer, &QTimer::timeout, this, &LocalZoneFile::checkForChange);
}

void LocalZoneFile::followChanges(int intervalMs)
{
    if (g_pinned) {
        m_timer.start(intervalMs);
    }
}

bool LocalZoneFile::checkForChange()
{
    const Identity now = identityNow();
    if (!g_pinned || now == m_seen) {
        return false;
    }
    m_seen = now;
    m_alternateSpelling = !m_alternateSpelling;
    // TZ already exists, so its value is replaced in place: other threads' getenv stays safe.
    setenv("TZ", m_alternateSpelling ? PinnedZoneAgain : PinnedZone, 1);
    tzset();
    return true;
}

LocalZoneFile::Identity LocalZoneFile::identityNow()
{
    Identity identity;
    lstat(ZoneFile, &identity.link);
    stat(ZoneFile, &identity.file);
    return identity;
}

} // namespace taviro
