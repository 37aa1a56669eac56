#pragma once

#include "net/CounterReading.h"
#include "net/KernelFiles.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace taviro {

// The network interfaces as sysfs shows them (/sys/class/net, or a copy of it in tests). Inside a
// network namespace entered with "ip netns exec", sysfs shows that namespace's interfaces. Names
// are in the form KernelName gives them.
class SysfsNet
{
public:
    explicit SysfsNet(const QString& root);

    // Every interface except the loopback, as sysfs lists them.
    QStringList interfaces() const;
    // The interface's received or sent byte counter.
    std::optional<quint64> counter(const QString& interfaceName, bool received) const;
    // The counter together with the device's ifindex.
    std::optional<CounterReading> reading(const QString& interfaceName, bool received) const;
    // The kernel's number of the device: a device deleted and made again under its name gets a
    // new one.
    std::optional<quint64> ifindex(const QString& interfaceName) const;
    // This incarnation of the link: its ifindex and how often its carrier changed. The text stays
    // the same exactly while the device was neither made again nor lost its carrier.
    std::optional<QString> linkInstance(const QString& interfaceName) const;
    // Operational state "up", or "unknown" with a carrier (how point-to-point links such as ppp
    // report themselves when up).
    bool isUp(const QString& interfaceName) const;
    // A name that can be put into a path under the root without leaving it.
    static bool isPlainName(const QString& interfaceName);

private:
    // The path of an attribute of the interface; empty for a name that is not plain.
    QByteArray attributePath(const QString& interfaceName, const char* attribute) const;

    QByteArray m_root;
    mutable KernelFiles m_files;
    mutable QString m_lastName;
    mutable QByteArray m_lastFolder;
};

} // namespace taviro
