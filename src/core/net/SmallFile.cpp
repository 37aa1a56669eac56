/*
 * Reads small files through raw descriptors: Descriptor owns one descriptor, opened read-only and
 * close-on-exec, and closes it when it goes out of scope. Its read fills a buffer until the buffer
 * is full or the file ends. readAll grows its buffer in doubling chunks until a read comes back
 * short, and readNumber parses the leading decimal digits of at most 32 bytes. Both give nothing
 * when the open or any read fails.
 */
#include "net/SmallFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace taviro::SmallFile {

namespace {

class Descriptor
{
public:
    explicit Descriptor(const QString& path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC))
    {}
    ~Descriptor()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // Fills up to `size` bytes; -1 on a read error.
    qsizetype read(char* buffer, qsizetype size)
    {
        qsizetype total = 0;
        // A read interrupted by a signal is retried. Only a full buffer or end of file (count 0)
        // ends the loop, so a total below `size` means the file ended.
        while (total < size) {
            const ssize_t count = ::read(m_fd, buffer + total, size_t(size - total));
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
        }
        return total;
    }

private:
    int m_fd;
};

} // namespace

std::optional<QByteArray> readAll(const QString& path)
{
    Descriptor file(path);
    if (!file.isOpen()) {
        return std::nullopt;
    }
    QByteArray content;
    qsizetype used = 0;
    // Chunks are 4096, 8192, 16384 and so on. A 5000-byte file takes two reads: 4096 bytes fill
    // the first chunk, then 904 of 8192 come back short, ending the loop with used = 5000. A file
    // of exactly 4096 bytes needs a second read, which returns 0.
    for (qsizetype chunk = 4096;; chunk *= 2) {
        content.resize(used + chunk);
        const qsizetype count = file.read(content.data() + used, chunk);
        if (count < 0) {
            return std::nullopt;
        }
        used += count;
        if (count < chunk) {
            break;
        }
    }
    content.truncate(used);
    return content;
}

std::optional<quint64> readNumber(const QString& path)
{
    Descriptor file(path);
    if (!file.isOpen()) {
        return std::nullopt;
    }
    char buffer[32];
    const qsizetype count = file.read(buffer, sizeof buffer);
    // An empty file gives nothing rather than 0.
    if (count <= 0) {
        return std::nullopt;
    }
    quint64 value = 0;
    qsizetype digits = 0;
    for (; digits < count && buffer[digits] >= '0' && buffer[digits] <= '9'; ++digits) {
        const quint64 digit = quint64(buffer[digits] - '0');
        // Refuses a number that would pass 2^64 - 1 instead of letting it wrap.
        if (value > (std::numeric_limits<quint64>::max() - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    // Text that does not start with a digit, such as "-1" or " 5", gives nothing.
    if (digits == 0) {
        return std::nullopt;
    }
    return value;
}

} // namespace taviro::SmallFile
