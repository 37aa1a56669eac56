#include "storage/settings/MirrorRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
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
    if (m_mapped != nullptr) {
        ::munmap(m_mapped, sizeof(Layout));
    }
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
    }
}

bool MirrorRecord::map()
{
    m_descriptor = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_descriptor < 0) {
        return false;
    }
    struct stat status
    {};
    if (::fstat(m_descriptor, &status) != 0 ||
        (status.st_size < off_t(sizeof(Layout)) && ::ftruncate(m_descriptor, sizeof(Layout)) != 0)) {
        return false;
    }
    void* mapped = ::mmap(nullptr, sizeof(Layout), PROT_READ | PROT_WRITE, MAP_SHARED, m_descriptor, 0);
    if (mapped == MAP_FAILED) {
        return false;
    }
    m_mapped = mapped;
    return true;
}

bool MirrorRecord::write(const Figures& figures)
{
    // Written through a shared mapping of the file: no system call, and the file's time and the
    // disk are touched only when the kernel writes the dirty page back, not every second.
    if (m_mapped == nullptr && (m_descriptor >= 0 || !map())) {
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
    std::memcpy(m_mapped, &layout, sizeof layout);
    return true;
}

std::optional<MirrorRecord::Figures> MirrorRecord::read() const
{
    const int descriptor = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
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
    if (m_mapped != nullptr) {
        ::msync(m_mapped, sizeof(Layout), MS_SYNC);
    }
}

} // namespace taviro
