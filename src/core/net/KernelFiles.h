#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace taviro {

// Reads of the kernel's small text files (sysfs attributes, /proc/net tables) that happen every
// second. Their descriptors stay open and are read again from the start, which regenerates the
// contents: a system call per read instead of three. A descriptor whose file went away (its device
// deleted, perhaps recreated under the same name) is opened afresh.
class KernelFiles
{
public:
    KernelFiles() = default;
    ~KernelFiles();
    KernelFiles(const KernelFiles&) = delete;
    KernelFiles& operator=(const KernelFiles&) = delete;

    // The whole file, or nothing when it cannot be read.
    // Paths are the system's bytes: interface names in them need not be valid text.
    std::optional<QByteArray> readAll(const QByteArray& path);
    // A short sysfs attribute ("up\n"), made whole by the kernel at the first read; nothing when it
    // cannot be read.
    std::optional<QByteArray> readAttribute(const QByteArray& path);
    // An unsigned decimal number at the start of the file ("1234\n"), or nothing.
    std::optional<quint64> readNumber(const QByteArray& path);

private:
    // Bytes read from the start into `buffer`, or -1.
    qsizetype readFromStart(const QByteArray& path, char* buffer, qsizetype size, bool untilEnd);
    void forget(const QByteArray& path);

    QHash<QByteArray, int> m_descriptors;
};

} // namespace taviro
