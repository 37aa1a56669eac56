#include "net/KernelFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace taviro {

namespace {

// Interfaces come and go; enough for the few ever polled, small enough never to matter.
constexpr qsizetype MaximumOpenFiles = 32;

// A sysfs attribute is made whole at the first read, so a read that does not fill the buffer is
// all of it; a /proc table may come in parts and is read `untilEnd`.
qsizetype readAt(int descriptor, char* buffer, qsizetype size, bool untilEnd)
{
    qsizetype total = 0;
    while (total < size) {
        const ssize_t count = ::pread(descriptor, buffer + total, size_t(size - total), off_t(total));
        if (count == 0) {
            break;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        total += count;
        if (!untilEnd) {
            break;
        }
    }
    return total;
}

} // namespace

KernelFiles::~KernelFiles()
{
    for (const int descriptor : std::as_const(m_descriptors)) {
        ::close(descriptor);
    }
}

std::optional<QByteArray> KernelFiles::readAll(const QByteArray& path)
{
    QByteArray content;
    for (qsizetype size = 4096;; size *= 4) {
        content.resize(size);
        const qsizetype count = readFromStart(path, content.data(), size, true);
        if (count < 0) {
            return std::nullopt;
        }
        if (count < size) {
            content.truncate(count);
            return content;
        }
    }
}

std::optional<QByteArray> KernelFiles::readAttribute(const QByteArray& path)
{
    char buffer[64];
    const qsizetype count = readFromStart(path, buffer, sizeof buffer, false);
    if (count < 0) {
        return std::nullopt;
    }
    return QByteArray(buffer, count);
}

std::optional<quint64> KernelFiles::readNumber(const QByteArray& path)
{
    char buffer[32];
    const qsizetype count = readFromStart(path, buffer, sizeof buffer, false);
    quint64 value = 0;
    qsizetype digits = 0;
    for (; digits < count && buffer[digits] >= '0' && buffer[digits] <= '9'; ++digits) {
        const quint64 digit = quint64(buffer[digits] - '0');
        if (value > (std::numeric_limits<quint64>::max() - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    if (digits == 0) {
        return std::nullopt;
    }
    return value;
}

qsizetype KernelFiles::readFromStart(const QByteArray& path, char* buffer, qsizetype size, bool untilEnd)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto found = m_descriptors.constFind(path);
        if (found == m_descriptors.constEnd()) {
            const int descriptor = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
            if (descriptor < 0) {
                return -1;
            }
            if (m_descriptors.size() >= MaximumOpenFiles) {
                for (const int open : std::as_const(m_descriptors)) {
                    ::close(open);
                }
                m_descriptors.clear();
            }
            found = m_descriptors.insert(path, descriptor);
        }
        const qsizetype count = readAt(*found, buffer, size, untilEnd);
        if (count >= 0) {
            return count;
        }
        // The file went away under the open descriptor; its path may lead to a new one.
        forget(path);
    }
    return -1;
}

void KernelFiles::forget(const QByteArray& path)
{
    const auto found = m_descriptors.constFind(path);
    if (found != m_descriptors.constEnd()) {
        ::close(*found);
        m_descriptors.erase(found);
    }
}

} // namespace taviro
