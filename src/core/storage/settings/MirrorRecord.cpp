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

constexpr quint32 Magic = 0x314d5654; // "TVM1"

// Fixed layout in the machine's own byte order: the file never leaves the machine.
struct Layout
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
static_assert(sizeof(Layout) == 56);

// FNV-1a over everything after the checksum: a record read while it was being rewritten fails it.
quint32 checksumOf(const Layout& layout)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&layout);
    quint32 hash = 2166136261u;
    for (size_t i = offsetof(Layout, julianDay); i < sizeof(Layout); ++i) {
        hash = (hash ^ bytes[i]) * 16777619u;
    }
    return hash;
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
    if (::fstat(m_descriptor, &status) == 0 && status.st_size < off_t(sizeof(Layout))) {
        ::posix_fallocate(m_descriptor, 0, sizeof(Layout));
    }
    return true;
}

bool MirrorRecord::write(const Figures& figures)
{
    // One small write into the page cache, no sync: a file truncated or shrunk by someone else
    // meanwhile just grows again, where a shared mapping of it would fault.
    if (m_descriptor < 0 && !openForWriting()) {
        return false;
    }
    Layout layout{};
    layout.magic = Magic;
    layout.julianDay = figures.date.toJulianDay();
    layout.timeLogOnMs = figures.timeLogOn.msecsSinceStartOfDay();
    layout.timeLogOffMs = figures.timeLogOff.isValid() ? figures.timeLogOff.msecsSinceStartOfDay() : -1;
    layout.hours = figures.hours;
    layout.megabytes = figures.megabytes;
    layout.received = figures.counters[0];
    layout.sent = figures.counters[1];
    layout.checksum = checksumOf(layout);
    return ::pwrite(m_descriptor, &layout, sizeof layout, 0) == ssize_t(sizeof layout);
}

std::optional<MirrorRecord::Figures> MirrorRecord::read() const
{
    const int descriptor = PrivateFile::open(m_path, O_RDONLY);
    if (descriptor < 0) {
        return std::nullopt;
    }
    Layout layout{};
    bool whole = false;
    // A read that met the writer halfway through fails the checksum; the next one finds it done.
    for (int attempt = 0; attempt < 3 && !whole; ++attempt) {
        whole = ::pread(descriptor, &layout, sizeof layout, 0) == ssize_t(sizeof layout) &&
                layout.magic == Magic && layout.checksum == checksumOf(layout);
    }
    ::close(descriptor);
    if (!whole) {
        return std::nullopt;
    }
    Figures figures;
    figures.date = QDate::fromJulianDay(layout.julianDay);
    figures.timeLogOn = QTime::fromMSecsSinceStartOfDay(layout.timeLogOnMs);
    figures.timeLogOff =
        layout.timeLogOffMs >= 0 ? QTime::fromMSecsSinceStartOfDay(layout.timeLogOffMs) : QTime();
    figures.hours = layout.hours;
    figures.megabytes = layout.megabytes;
    figures.counters = {layout.received, layout.sent};
    if (!figures.date.isValid() || !figures.timeLogOn.isValid()) {
        return std::nullopt;
    }
    return figures;
}

void MirrorRecord::sync()
{
    if (m_descriptor >= 0) {
        ::fdatasync(m_descriptor);
    }
}

} // namespace taviro
