#pragma once

#include <QString>

namespace taviro {

// File operations of the usage log that must not lose or half-write a file: new files readable
// by their owner only, moves that never replace an existing file, and names for kept copies.
class UsageLogFiles
{
public:
    // True when the file starts like an unencrypted SQLite database.
    static bool hasPlainSqliteHeader(const QString& path);
    // Creates an empty file with mode 0600; throws UsageLogError when it exists or cannot be made.
    static void createPrivateFile(const QString& path);
    // Moves a file to a name that must not exist yet; throws TargetExists when it does.
    static void moveWithoutReplacing(const QString& from, const QString& to);
    // Replaces a file by another in one step, so the name always holds a whole file.
    static void replace(const QString& replacement, const QString& path);
    // Makes a second name for a file (a hard link, or a copy where links are not possible).
    static void keepCopy(const QString& path, const QString& copy);
    // base itself when no such file exists, else base-2, base-3...
    static QString unusedName(const QString& base);
    // Puts what was written to the file on the disk.
    static void syncFile(const QString& path);
    // Flushes the folder that holds the file, so a rename survives a power cut.
    static void syncFolderOf(const QString& path);
    // Moves the write-ahead log and its index that belong to the database `from` (its -wal and
    // -shm files, where there are any) to the names that go with `to`, so that neither is ever
    // read into another file that takes the name `from`.
    static void moveCompanions(const QString& from, const QString& to);
    // What identifies the file's present contents without reading them: its path, device, inode,
    // size and the times of its last change; empty when it cannot be examined. Any write changes it.
    static QString fingerprint(const QString& path);
};

} // namespace taviro
