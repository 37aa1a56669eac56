#include "storage/GuardedVfs.h"

#include <sqlcipher/sqlite3.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace taviro {

namespace {

sqlite3_vfs* defaultVfs = nullptr;
sqlite3_vfs guardedVfs{};
// The default layer's methods of a database file, and the same with the index's guard.
const sqlite3_io_methods* defaultMethods = nullptr;
sqlite3_io_methods guardedMethods{};
std::mutex methodsMutex;

// Kept after the default layer's own part of each open file: the name of its index.
struct IndexName
{
    char path[1024];
};

IndexName* indexNameOf(sqlite3_file* file)
{
    return reinterpret_cast<IndexName*>(reinterpret_cast<char*>(file) + defaultVfs->szOsFile);
}

bool regularOrAbsent(const std::string& name)
{
    struct stat status
    {};
    return ::lstat(name.c_str(), &status) != 0 || S_ISREG(status.st_mode);
}

bool regularFile(const std::string& name)
{
    struct stat status
    {};
    return ::lstat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The index is opened by the file layer itself, not through xOpen: it is checked with the
// database and its write-ahead log, whose names it shares.
std::string indexName(const char* name, int flags)
{
    std::string base(name);
    if ((flags & SQLITE_OPEN_WAL) != 0 && base.size() > 4 && base.ends_with("-wal")) {
        base.resize(base.size() - 4);
    } else if ((flags & SQLITE_OPEN_MAIN_DB) == 0) {
        return {};
    }
    return base + "-shm";
}

// A descriptor this process already has open on the file at `path`; -1 when it has none.
int openDescriptorOf(const char* path)
{
    struct stat wanted
    {};
    if (::stat(path, &wanted) != 0) {
        return -1;
    }
    DIR* folder = ::opendir("/proc/self/fd");
    if (folder == nullptr) {
        return -1;
    }
    int found = -1;
    while (const dirent* entry = ::readdir(folder)) {
        const int descriptor = std::atoi(entry->d_name);
        struct stat status
        {};
        if (descriptor != ::dirfd(folder) && entry->d_name[0] != '.' && ::fstat(descriptor, &status) == 0 &&
            status.st_dev == wanted.st_dev && status.st_ino == wanted.st_ino) {
            found = descriptor;
            break;
        }
    }
    ::closedir(folder);
    return found;
}

int mapIndexRegion(sqlite3_file* file, int region, int regionSize, int extend, void volatile** mapped)
{
    if (extend != 0 && indexNameOf(file)->path[0] != '\0') {
        // Opened (and emptied, by the first connection) without growing.
        const int opened = defaultMethods->xShmMap(file, region, regionSize, 0, mapped);
        if (opened != SQLITE_OK) {
            return opened;
        }
        // Through SQLite's own descriptor: closing another one of this file would drop every
        // lock the process holds on it, and another process would then empty the index under
        // this one's mapping.
        const int descriptor = openDescriptorOf(indexNameOf(file)->path);
        if (descriptor >= 0) {
            const int error = ::posix_fallocate(descriptor, 0, off_t(region + 1) * regionSize);
            if (error == ENOSPC || error == EDQUOT) {
                return SQLITE_FULL;
            }
        }
    }
    return defaultMethods->xShmMap(file, region, regionSize, extend, mapped);
}

void guardIndex(sqlite3_file* file, const std::string& index)
{
    IndexName* name = indexNameOf(file);
    name->path[0] = '\0';
    if (file->pMethods == nullptr || file->pMethods->iVersion < 2 || index.size() >= sizeof name->path) {
        return;
    }
    const std::lock_guard lock(methodsMutex);
    if (defaultMethods == nullptr) {
        defaultMethods = file->pMethods;
        guardedMethods = *defaultMethods;
        guardedMethods.xShmMap = mapIndexRegion;
    }
    if (file->pMethods == defaultMethods) {
        std::memcpy(name->path, index.c_str(), index.size() + 1);
        file->pMethods = &guardedMethods;
    }
}

int openGuarded(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    if (name == nullptr) {
        const int result = defaultVfs->xOpen(defaultVfs, name, file, flags, outFlags);
        indexNameOf(file)->path[0] = '\0';
        return result;
    }
    const std::string index = indexName(name, flags);
    if (!regularOrAbsent(name) || (!index.empty() && !regularOrAbsent(index))) {
        file->pMethods = nullptr;
        return SQLITE_CANTOPEN;
    }
    const int result = defaultVfs->xOpen(defaultVfs, name, file, flags, outFlags);
    if (result != SQLITE_OK) {
        return result;
    }
    // A link put in place between the check and the open: closed again before anything is written.
    if ((flags & SQLITE_OPEN_DELETEONCLOSE) == 0 && !regularFile(name)) {
        file->pMethods->xClose(file);
        file->pMethods = nullptr;
        return SQLITE_CANTOPEN;
    }
    if ((flags & SQLITE_OPEN_MAIN_DB) != 0) {
        guardIndex(file, index);
    } else {
        indexNameOf(file)->path[0] = '\0';
    }
    return SQLITE_OK;
}

} // namespace

void installGuardedVfs()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        defaultVfs = sqlite3_vfs_find(nullptr);
        if (defaultVfs == nullptr) {
            return;
        }
        // Everything but xOpen is the default layer's own, with its own data.
        guardedVfs = *defaultVfs;
        guardedVfs.zName = "taviro-guarded";
        guardedVfs.pNext = nullptr;
        guardedVfs.szOsFile = defaultVfs->szOsFile + int(sizeof(IndexName));
        guardedVfs.xOpen = openGuarded;
        sqlite3_vfs_register(&guardedVfs, 1);
    });
}

} // namespace taviro
