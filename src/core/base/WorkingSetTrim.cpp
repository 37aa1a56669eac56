#include "base/WorkingSetTrim.h"

#include <QFile>

#include <optional>

#include <malloc.h>
#include <sys/mman.h>

namespace taviro {

namespace {

struct Mapping
{
    quintptr start = 0;
    quintptr end = 0;
    bool writable = false;
    bool fileBacked = false;
};

// One line of /proc/self/maps: "start-end perms offset dev inode [path]".
std::optional<Mapping> mappingOf(const QByteArray& line)
{
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() < 5) {
        return std::nullopt;
    }
    const qsizetype dash = fields[0].indexOf('-');
    bool startOk = false;
    bool endOk = false;
    Mapping mapping;
    mapping.start = fields[0].left(dash).toULongLong(&startOk, 16);
    mapping.end = fields[0].mid(dash + 1).toULongLong(&endOk, 16);
    if (dash < 0 || !startOk || !endOk || mapping.end <= mapping.start) {
        return std::nullopt;
    }
    mapping.writable = fields[1].contains('w');
    mapping.fileBacked = fields.size() >= 6 && fields[5].startsWith('/');
    return mapping;
}

} // namespace

WorkingSetTrim::WorkingSetTrim(QObject* parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [] { trimNow(); });
}

void WorkingSetTrim::trimAfter(int delayMs)
{
    m_timer.start(delayMs);
}

int WorkingSetTrim::trimNow()
{
    // The heap that start-up's checks and copies freed goes back as well.
    malloc_trim(0);
#ifdef MADV_PAGEOUT
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> lines = maps.readAll().split('\n');
    maps.close();
    int asked = 0;
    for (const QByteArray& line : lines) {
        const std::optional<Mapping> mapping = mappingOf(line);
        // Writable file mappings are left alone: paging out a shared one would write it to disk.
        if (!mapping || !mapping->fileBacked || mapping->writable) {
            continue;
        }
        // Kernels before 5.4 do not know the advice; nothing is lost then.
        if (madvise(reinterpret_cast<void*>(mapping->start), mapping->end - mapping->start, MADV_PAGEOUT) ==
            0) {
            ++asked;
        }
    }
    return asked;
#else
    return 0;
#endif
}

} // namespace taviro
