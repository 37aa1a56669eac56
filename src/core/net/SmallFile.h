#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace taviro::SmallFile {

// Reads of the kernel's tiny text files (sysfs attributes, /proc/net tables), which happen every
// second: plain system calls, no buffering layers.

// The whole file, or nothing when it cannot be read.
std::optional<QByteArray> readAll(const QString& path);
// An unsigned decimal number at the start of the file ("1234\n"), or nothing.
std::optional<quint64> readNumber(const QString& path);

} // namespace taviro::SmallFile
