/*
 * Finds the interfaces that carry default routes by reading the kernel's IPv4 and IPv6 route
 * tables under a configurable root. Each list is ordered by route metric with duplicate interfaces
 * dropped. Each table's last text and result are cached. For the live /proc roots, a
 * RouteChangeWatch lets unchanged tables be answered without reading the file at all. For other
 * roots the file is read on each call but parsed again only when its text differs.
 */
#include "net/DefaultRoutes.h"

#include "net/KernelName.h"

#include <QFile>
#include <QList>

#include <algorithm>
#include <utility>

namespace taviro {

namespace {

// Bits tested in the flags column of both tables.
constexpr quint32 RouteUp = 0x0001;
constexpr quint32 RouteReject = 0x0200;

QList<QByteArray> fieldsOf(const QByteArray& line)
{
    return line.simplified().split(' ');
}

bool isAllZeroes(const QByteArray& hex)
{
    // Compared as text: "00000000" counts as zero, and an empty field does not.
    return !hex.isEmpty() && std::all_of(hex.cbegin(), hex.cend(), [](char c) { return c == '0'; });
}

QStringList byMetric(QList<std::pair<quint32, QString>> routes)
{
    // A stable sort keeps table order among equal metrics. Then only the first, lowest-metric
    // appearance of each interface is kept: (100,eth0),(50,wlan0),(600,eth0) gives wlan0, eth0.
    std::stable_sort(routes.begin(), routes.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList names;
    for (const auto& route : std::as_const(routes)) {
        if (!names.contains(route.second)) {
            names.append(route.second);
        }
    }
    return names;
}

} // namespace

DefaultRoutes::DefaultRoutes(const QString& procNetRoot)
    : m_ipv4Path(QFile::encodeName(procNetRoot + u"/route"))
    , m_ipv6Path(QFile::encodeName(procNetRoot + u"/ipv6_route"))
{
    // Only the live tables can be watched for changes. Any other root (for example a test
    // directory) is read again on every call.
    if (procNetRoot == u"/proc/net" || procNetRoot == u"/proc/self/net") {
        m_changes = std::make_unique<RouteChangeWatch>();
    }
}

bool DefaultRoutes::mayHaveChanged(const LastRead& last) const
{
    // A table never read, or with no watch, must always be read.
    if (!m_changes || last.table.isNull()) {
        return true;
    }
    // Both caches are emptied together, so the other table is also read again on its next call.
    if (m_changes->changedSinceAsked()) {
        // Both tables' answers go: the message said nothing of which changed.
        m_lastIpv4 = {};
        m_lastIpv6 = {};
        return true;
    }
    return false;
}

std::optional<QStringList> DefaultRoutes::ipv4() const
{
    if (!mayHaveChanged(m_lastIpv4)) {
        return m_lastIpv4.names;
    }
    const std::optional<QByteArray> table = m_files.readAll(m_ipv4Path);
    if (!table) {
        // An unreadable IPv4 table gives nothing, so callers can tell it apart from an empty list.
        // For IPv6 the same case gives an empty list.
        return std::nullopt;
    }
    return parsedOnce(*table, m_lastIpv4, &DefaultRoutes::parseIpv4);
}

QStringList DefaultRoutes::ipv6() const
{
    if (!mayHaveChanged(m_lastIpv6)) {
        return m_lastIpv6.names;
    }
    const std::optional<QByteArray> table = m_files.readAll(m_ipv6Path);
    return table ? parsedOnce(*table, m_lastIpv6, &DefaultRoutes::parseIpv6) : QStringList();
}

QStringList DefaultRoutes::parsedOnce(const QByteArray& table, LastRead& last,
                                      QStringList (*parse)(const QByteArray&))
{
    // A null table means never parsed. Comparing the text skips parsing when the file is
    // unchanged.
    if (last.table.isNull() || table != last.table) {
        last = {table, parse(table)};
    }
    return last.names;
}

QStringList DefaultRoutes::parseIpv4(const QByteArray& table)
{
    // Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT, after a header line.
    QList<std::pair<quint32, QString>> routes;
    const QList<QByteArray> lines = table.split('\n');
    // Index 0 is the header line. Short lines, such as the empty one after the last newline, are
    // skipped by the field count.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = fieldsOf(lines[i]);
        if (fields.size() < 8) {
            continue;
        }
        bool flagsOk = false;
        bool metricOk = false;
        const quint32 flags = fields[3].toUInt(&flagsOk, 16);
        const quint32 metric = fields[6].toUInt(&metricOk, 10);
        // A default route is one that is up and whose destination and mask columns are all zeroes.
        // Flags are read as hexadecimal, the metric as decimal.
        if (flagsOk && metricOk && (flags & RouteUp) && isAllZeroes(fields[1]) && isAllZeroes(fields[7])) {
            routes.append({metric, KernelName::fromKernel(fields[0])});
        }
    }
    return byMetric(routes);
}

QStringList DefaultRoutes::parseIpv6(const QByteArray& table)
{
    // Destination, its prefix length, source, its prefix length, next hop, metric, reference
    // count, use count, flags, device; all numbers in hexadecimal, no header.
    QList<std::pair<quint32, QString>> routes;
    for (const QByteArray& line : table.split('\n')) {
        const QList<QByteArray> fields = fieldsOf(line);
        if (fields.size() < 10) {
            continue;
        }
        bool metricOk = false;
        bool flagsOk = false;
        const quint32 metric = fields[5].toUInt(&metricOk, 16);
        const quint32 flags = fields[8].toUInt(&flagsOk, 16);
        const QString device = KernelName::fromKernel(fields[9]);
        // Destination ::/0 (all zeroes with prefix length "00") that is up and not a reject route.
        // The loopback device is excluded.
        if (metricOk && flagsOk && (flags & RouteUp) && !(flags & RouteReject) && isAllZeroes(fields[0]) &&
            fields[1] == "00" && device != u"lo") {
            routes.append({metric, device});
        }
    }
    return byMetric(routes);
}

} // namespace taviro
