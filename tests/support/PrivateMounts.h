#pragma once

#include <QString>

namespace taviro {

// Small file systems for tests of a full or read-only disk: the test process moves into a mount
// namespace of its own (needs root), so the mounts are seen by it and by the programs it starts,
// and by nothing else on the machine; they go when the process ends.
class PrivateMounts
{
public:
    // False (with the reason) when this process cannot have mounts of its own.
    static bool enter(QString* reason);
    // A memory file system of `bytes` on `folder`.
    static bool mountSmallDisk(const QString& folder, qint64 bytes);
    // An ext4 file system of `bytes` in blocks of 1 KiB (as on a router's partition) on `folder`,
    // kept in the image file `image` (which must lie elsewhere).
    static bool mountSmallExt4(const QString& folder, const QString& image, qint64 bytes);
    static bool makeReadOnly(const QString& folder);
    // The same file, seen read-only at its own path.
    static bool makeFileReadOnly(const QString& file);
    static void unmount(const QString& folder);
    // Writes a file until the disk is full; returns its size.
    static qint64 fillDisk(const QString& fillerFile);
};

} // namespace taviro
