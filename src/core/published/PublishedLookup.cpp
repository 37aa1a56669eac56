#include "published/PublishedLookup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace taviro {

namespace {

// During a session the recorder renews the file every second while it keeps it current; one left
// this long is not being kept any more (a recorder that hangs), whatever its lock and the file say.
constexpr long long OnlineFreshSeconds = 15;
constexpr std::size_t MostLockBytes = 4096;

// A profile file, never through a symbolic link and only a regular one.
int openPrivate(const char* path, int flags)
{
    const int descriptor = ::open(path, flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return -1;
    }
    struct stat status
    {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

// Up to capacity bytes of a small file; -1 when it cannot be read.
long readSmall(const char* path, char* into, std::size_t capacity)
{
    const int descriptor = openPrivate(path, O_RDONLY);
    if (descriptor < 0) {
        return -1;
    }
    const ssize_t length = ::read(descriptor, into, capacity);
    ::close(descriptor);
    return long(length);
}

// The process holding the lock file, by its first line; 0 when there is none.
long long lockHolder(const char* lockPath)
{
    char bytes[MostLockBytes];
    const long length = readSmall(lockPath, bytes, sizeof bytes);
    long long pid = 0;
    long index = 0;
    for (; index < length && index < 18 && bytes[index] >= '0' && bytes[index] <= '9'; ++index) {
        pid = pid * 10 + (bytes[index] - '0');
    }
    return index < length && bytes[index] == '\n' ? pid : 0;
}

} // namespace

PublishedLookup::PublishedLookup(const char* profileFolder)
{
    const std::size_t length = std::strlen(profileFolder);
    m_usable = length > 0 && length < sizeof m_folder;
    if (m_usable) {
        std::memcpy(m_folder, profileFolder, length + 1);
    }
}

PublishedLookup::~PublishedLookup()
{
    std::free(m_bytes);
}

bool PublishedLookup::path(const char* name, char* into) const
{
    const int length = std::snprintf(into, PATH_MAX, "%s/%s", m_folder, name);
    return m_usable && length > 0 && length < PATH_MAX;
}

bool PublishedLookup::load()
{
    std::free(m_bytes);
    m_bytes = nullptr;
    m_size = 0;
    char filePath[PATH_MAX];
    if (!path(FileName, filePath)) {
        return false;
    }
    const int descriptor = openPrivate(filePath, O_RDONLY);
    if (descriptor < 0) {
        return false;
    }
    struct stat status
    {};
    bool loaded = false;
    if (::fstat(descriptor, &status) == 0 && status.st_size > 0 &&
        std::size_t(status.st_size) <= PublishedFile::MostBytes) {
        m_bytes = static_cast<char*>(std::malloc(std::size_t(status.st_size)));
        m_size = std::size_t(status.st_size);
        loaded = m_bytes != nullptr && ::read(descriptor, m_bytes, m_size) == ssize_t(m_size);
        m_modified = status.st_mtime;
    }
    ::close(descriptor);
    if (!loaded) {
        m_size = 0;
    }
    return loaded;
}

long long PublishedLookup::writer()
{
    if (!load()) {
        return 0;
    }
    const PublishedFile file(m_bytes, m_size);
    return file.valid() ? file.pid() : 0;
}

bool PublishedLookup::find(const char* key, std::size_t keyLength, long long nowMs, const char* today,
                           PublishedFile::Answer* answer)
{
    char lockPath[PATH_MAX];
    char demandPath[PATH_MAX];
    if (!path(LockName, lockPath) || !path(DemandName, demandPath) || !load()) {
        return false;
    }
    const PublishedFile file(m_bytes, m_size);
    char started[PublishedFile::MostStartedBytes + 1];
    if (!file.valid() || lockHolder(lockPath) != file.pid() ||
        !processStart(file.pid(), started, sizeof started) || std::strcmp(started, file.started()) != 0) {
        return false;
    }
    // Only a running recorder's: the mark is all a call ever writes, and only there.
    const int mark = openPrivate(demandPath, O_WRONLY | O_CREAT);
    if (mark >= 0) {
        ::close(mark);
    }
    if (std::strcmp(file.day(), today) != 0 || nowMs > file.keptUntilMs() ||
        (file.online() && std::time(nullptr) - m_modified > OnlineFreshSeconds)) {
        return false;
    }
    return file.find(key, keyLength, answer);
}

bool PublishedLookup::processStart(long long pid, char* start, std::size_t capacity)
{
    char statPath[64];
    std::snprintf(statPath, sizeof statPath, "/proc/%lld/stat", pid);
    char line[4096];
    const int descriptor = ::open(statPath, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    const ssize_t length = ::read(descriptor, line, sizeof line - 1);
    ::close(descriptor);
    if (length <= 0) {
        return false;
    }
    line[length] = '\0';
    // The name in parentheses may hold spaces; the fields after it are plain. starttime is field
    // 22 of the whole line, the 20th after the name.
    const char* field = std::strrchr(line, ')');
    for (int skipped = 0; field != nullptr && skipped < 20; ++skipped) {
        field = std::strchr(field + 1, ' ');
    }
    if (field == nullptr) {
        return false;
    }
    ++field;
    const std::size_t fieldLength = std::strcspn(field, " \n");
    if (fieldLength == 0 || fieldLength >= capacity) {
        return false;
    }
    std::memcpy(start, field, fieldLength);
    start[fieldLength] = '\0';
    return true;
}

} // namespace taviro
