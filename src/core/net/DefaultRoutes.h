#pragma once

#include "net/KernelFiles.h"
#include "net/RouteChangeWatch.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace taviro {

// The interfaces that hold a default route, best (lowest metric) first, read from the kernel's
// routing tables in /proc/net (per network namespace).
class DefaultRoutes
{
public:
    explicit DefaultRoutes(const QString& procNetRoot);

    // From /proc/net/route; nothing when the table cannot be read.
    std::optional<QStringList> ipv4() const;
    // From /proc/net/ipv6_route; empty when IPv6 is absent.
    QStringList ipv6() const;

    static QStringList parseIpv4(const QByteArray& table);
    static QStringList parseIpv6(const QByteArray& table);

private:
    // The tables rarely change between two polls: the last text read and its answer are kept.
    struct LastRead
    {
        QByteArray table;
        QStringList names;
    };
    static QStringList parsedOnce(const QByteArray& table, LastRead& last,
                                  QStringList (*parse)(const QByteArray&));
    // Whether last's answer may have gone stale; the tables of this process's own namespace are
    // read again only after the kernel said they changed.
    bool mayHaveChanged(const LastRead& last) const;

    QByteArray m_ipv4Path;
    QByteArray m_ipv6Path;
    mutable KernelFiles m_files;
    mutable LastRead m_lastIpv4;
    mutable LastRead m_lastIpv6;
    std::unique_ptr<RouteChangeWatch> m_changes;
};

} // namespace taviro
