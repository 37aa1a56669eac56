#include "storage/settings/MirrorRecord.h"

#include "storage/PrivateFile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace taviro {

namespace {

// Fixed layouts in the machine's own byte order: the file never leaves the machine.
constexpr quint32 EarlierMagic = 0x314d5654; // "TVM1"
constexpr quint32 Magic = 0x324d5654;        // "TVM2"

// The earlier layout: figures only, the settings name the segment.
struct EarlierLayout
{
    quint32 magic;
    quint32 checksum;
    qint64 julianDay;
    qint32 timeLogOnMs;
    qint32 timeLogOffMs;
    double hours;
    double megabytes;
    quint64 received;
    quint64 sent;
};
static_assert(sizeof(EarlierLayout) == 56);

// The names follow it, account then user, as many bytes of UTF-8 as it says.
struct Layout
{
    quint32 magic;
    quint32 checksum;
    quint32 marker;
    quint32 accountBytes;
    quint32 userBytes;
    qint32 timeLogOnMs;
    qint32 timeLogOffMs;
    quint32 reserved;
    qint64 julianDay;
    double hours;
    double megabytes;
    quint64 received;
    quint64 sent;
    quint64 namesHash;
};
static_assert(sizeof(Layout) == 80);

constexpr quint32 NameNotKept = 0xffffffffu;
constexpr quint32 RunningMarker = 1;
constexpr quint32 EndedMarker = 2;
// Room for the header and names of every usual length, taken before any session starts.
constexpr off_t PreallocatedBytes = 4096;

// FNV-1a over everything after the checksum: a record read while it was being rewritten fails it.
template <typename Header> quint32 checksumOf(const Header& header)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&header);
    quint32 hash = 2166136261u;
    for (size_t i = offsetof(Header, checksum) + sizeof(quint32); i < sizeof(Header); ++i) {
        hash = (hash ^ bytes[i]) * 16777619u;
    }
    return hash;
}

quint64 hashOf(const QByteArray& bytes)
{
    quint64 hash = 14695981039346656037ull;
    for (const char byte : bytes) {
        hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ull;
    }
    return hash;
}

// UTF-8 keeps every character, NUL included, since its length is stored beside it.
std::optional<QByteArray> storedName(const std::optional<QString>& name)
{
    if (!name) {
        return std::nullopt;
    }
    QByteArray bytes = name->toUtf8();
    if (bytes.size() > MirrorRecord::MaximumNameBytes) {
        return std::nullopt;
    }
    return bytes;
}

QTime timeOf(qint32 milliseconds)
{
    return milliseconds >= 0 ? QTime::fromMSecsSinceStartOfDay(milliseconds) : QTime();
}

// The figures both layouts hold.
template <typename Header> MirrorRecord::Figures figuresOf(const Header& layout, MirrorRecord::Marker marker)
{
    MirrorRecord::Figures figures;
    figures.marker = marker;
    figures.date = QDate::fromJulianDay(layout.julianDay);
    figures.timeLogOn = timeOf(layout.timeLogOnMs);
    figures.timeLogOff = timeOf(layout.timeLogOffMs);
    figures.hours = layout.hours;
    figures.megabytes = layout.megabytes;
    figures.counters = {layout.received, layout.sent};
    return figures;
}

} // namespace

MirrorRecord::MirrorRecord(const QString& settingsPath)
    : m_path(QFileInfo(settingsPath).dir().filePath(QStringLiteral("session-mirror")))
{}

MirrorRecord::~MirrorRecord()
{
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
    }
}

bool MirrorRecord::prepare()
{
    return m_descriptor >= 0 || openForWriting();
}

bool MirrorRecord::openForWriting()
{
    QString problem;
    m_descriptor = PrivateFile::open(m_path, O_RDWR | O_CREAT, &problem);
    if (m_descriptor < 0) {
        // Tried again each second; said once.
        if (problem != m_openProblem) {
            qWarning().noquote() << problem;
            m_openProblem = problem;
        }
        return false;
    }
    // Its blocks are taken now, so that a second's write never needs more of a full disk.
    struct stat status
    {};
    if (::fstat(m_descriptor, &status) == 0 && status.st_size < PreallocatedBytes) {
        ::posix_fallocate(m_descriptor, 0, PreallocatedBytes);
    }
    m_namesWritten = false;
    return true;
}

bool MirrorRecord::writeNames(const Figures& figures, quint32* accountBytes, quint32* userBytes,
                              quint64* hash)
{
    const std::optional<QByteArray> account = storedName(figures.account);
    const std::optional<QByteArray> user = storedName(figures.user);
    const QByteArray names = account.value_or(QByteArray()) + user.value_or(QByteArray());
    *accountBytes = account ? quint32(account->size()) : NameNotKept;
    *userBytes = user ? quint32(user->size()) : NameNotKept;
    if (m_namesWritten && names == m_writtenNames && *accountBytes == m_writtenAccountBytes &&
        *userBytes == m_writtenUserBytes) {
        *hash = hashOf(names);
        return true;
    }
    // The names first: a reader that meets them before the figures that count them finds the hash
    // wrong and reads again.
    m_namesWritten = false;
    if (::pwrite(m_descriptor, names.constData(), size_t(names.size()), sizeof(Layout)) !=
        ssize_t(names.size())) {
        *accountBytes = *userBytes = NameNotKept;
        *hash = hashOf({});
        return false;
    }
    m_writtenNames = names;
    m_writtenAccountBytes = *accountBytes;
    m_writtenUserBytes = *userBytes;
    m_namesWritten = true;
    *hash = hashOf(names);
    return true;
}

bool MirrorRecord::write(const Figures& figures)
{
    // Ordinary writes, no sync: a file truncated or shrunk by someone else meanwhile just grows
    // again, where a shared mapping of it would fault.
    if (m_descriptor < 0 && !openForWriting()) {
        return false;
    }
    Layout layout{};
    layout.magic = Magic;
    // Names that cannot be written (a full disk past the blocks taken) are left to the settings;
    // the figures still count.
    writeNames(figures, &layout.accountBytes, &layout.userBytes, &layout.namesHash);
    layout.marker = figures.marker == Marker::Ended ? EndedMarker : RunningMarker;
    layout.julianDay = figures.date.toJulianDay();
    layout.timeLogOnMs = figures.timeLogOn.msecsSinceStartOfDay();
    layout.timeLogOffMs = figures.timeLogOff.isValid() ? figures.timeLogOff.msecsSinceStartOfDay() : -1;
    layout.hours = figures.hours;
    layout.megabytes = figures.megabytes;
    layout.received = figures.counters[0];
    layout.sent = figures.counters[1];
    layout.checksum = checksumOf(layout);
    if (::pwrite(m_descriptor, &layout, sizeof layout, 0) != ssize_t(sizeof layout)) {
        return false;
    }
    m_written = figures;
    return true;
}

std::optional<MirrorRecord::Figures> MirrorRecord::read() const
{
    const int descriptor = PrivateFile::open(m_path, O_RDONLY);
    if (descriptor < 0) {
        return std::nullopt;
    }
    std::optional<Figures> figures;
    // A read that met the writer halfway through fails a checksum; the next one finds it done.
    for (int attempt = 0; attempt < 3; ++attempt) {
        Layout layout{};
        const ssize_t got = ::pread(descriptor, &layout, sizeof layout, 0);
        if (got >= ssize_t(sizeof(EarlierLayout)) && layout.magic == EarlierMagic) {
            EarlierLayout earlier{};
            std::memcpy(&earlier, &layout, sizeof earlier);
            if (earlier.checksum != checksumOf(earlier)) {
                continue;
            }
            figures = figuresOf(earlier, Marker::Unknown);
        } else if (got == ssize_t(sizeof layout) && layout.magic == Magic &&
                   layout.checksum == checksumOf(layout)) {
            Figures read = figuresOf(layout, layout.marker == EndedMarker ? Marker::Ended : Marker::Running);
            const qint64 accountBytes = layout.accountBytes == NameNotKept ? 0 : layout.accountBytes;
            const qint64 userBytes = layout.userBytes == NameNotKept ? 0 : layout.userBytes;
            if (accountBytes > MaximumNameBytes || userBytes > MaximumNameBytes) {
                continue;
            }
            QByteArray names(accountBytes + userBytes, Qt::Uninitialized);
            if (::pread(descriptor, names.data(), size_t(names.size()), sizeof layout) !=
                    ssize_t(names.size()) ||
                hashOf(names) != layout.namesHash) {
                // The names are being rewritten: read again, or go on with the figures alone.
                figures = read;
                continue;
            }
            if (layout.accountBytes != NameNotKept) {
                read.account = QString::fromUtf8(names.left(accountBytes));
            }
            if (layout.userBytes != NameNotKept) {
                read.user = QString::fromUtf8(names.mid(accountBytes));
            }
            figures = read;
        } else {
            continue;
        }
        break;
    }
    ::close(descriptor);
    if (!figures || !figures->date.isValid() || !figures->timeLogOn.isValid()) {
        return std::nullopt;
    }
    return figures;
}

bool MirrorRecord::markEnded()
{
    std::optional<Figures> figures = m_written ? m_written : read();
    if (!figures || figures->marker == Marker::Ended) {
        return true;
    }
    figures->marker = Marker::Ended;
    return write(*figures);
}

void MirrorRecord::sync()
{
    if (m_descriptor >= 0) {
        ::fdatasync(m_descriptor);
    }
}

} // namespace taviro
