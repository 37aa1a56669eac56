#pragma once

#include "net/KernelFiles.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace taviro {

// The network interfaces as sysfs shows them (/sys/class/net, or a copy of it in tests). Inside a
// network namespace entered with "ip netns exec", sysfs shows that namespace's interfaces.
class SysfsNet
{
public:
    explicit SysfsNet(const QString& root);

    // Every interface except the loopback, as sysfs lists them.
    QStringList interfaces() const;
    // The interface's received or sent byte counter.
    std::optional<quint64> counter(const QString& interfaceName, bool received) const;
    // Operational state "up", or "unknown" with a carrier (how point-to-point links such as ppp
    // report themselves when up).
    bool isUp(const QString& interfaceName) const;
    // A name that can be put into a path under the root without leaving it.
    static bool isPlainName(const QString& interfaceName);

private:
    QString m_root;
    mutable KernelFiles m_files;
};

} // namespace taviro
