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
    std::optional<QByteArray> readAll(const QString& path);
    // An unsigned decimal number at the start of the file ("1234\n"), or nothing.
    std::optional<quint64> readNumber(const QString& path);

private:
    // Bytes read from the start into `buffer`, or -1.
    qsizetype readFromStart(const QString& path, char* buffer, qsizetype size);
    void forget(const QString& path);

    QHash<QString, int> m_descriptors;
};

} // namespace taviro
