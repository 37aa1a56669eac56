/*
 * Reads network interfaces from a sysfs-style tree. interfaces lists the root folder's entries,
 * and the other methods build attribute paths through attributePath and read numbers or text from
 * them via m_files. attributePath keeps the last interface name and its folder in members shared
 * by all the const calls. For a name isPlainName refuses, it returns an empty path, which every
 * caller turns into nothing or false.
 */
#include "net/SysfsNet.h"

#include "net/KernelName.h"

#include <QFile>

#include <dirent.h>

#include <memory>

namespace taviro {

SysfsNet::SysfsNet(const QString& root)
    : m_root(QFile::encodeName(root))
{}

QStringList SysfsNet::interfaces() const
{
    // Read as bytes: a name that is not valid text is still an interface.
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(m_root.constData()), ::closedir);
    QStringList names;
    // A root that cannot be opened gives an empty list, not an error.
    if (!directory) {
        return names;
    }
    while (const dirent* entry = ::readdir(directory.get())) {
        const QByteArray name(entry->d_name);
        // Interfaces are links to their devices; files such as bonding_masters sit beside them.
        if (entry->d_type != DT_REG && name != "." && name != ".." && name != "lo") {
            names.append(KernelName::fromKernel(name));
        }
    }
    names.sort();
    return names;
}

QByteArray SysfsNet::attributePath(const QString& interfaceName, const char* attribute) const
{
    // The same interface is asked about several times a second.
    if (interfaceName != m_lastName || m_lastName.isNull()) {
        // The isNull test makes the first call fill the cache even for an empty name, because an
        // empty name compares equal to the null starting value.
        m_lastName = interfaceName;
        // For root /sys/class/net and eth0, the folder is /sys/class/net/eth0/, and an attribute
        // such as ifindex is appended to it.
        m_lastFolder = isPlainName(interfaceName) ? m_root + '/' + KernelName::toKernel(interfaceName) + '/'
                                                  : QByteArray();
    }
    return m_lastFolder.isEmpty() ? QByteArray() : m_lastFolder + attribute;
}

std::optional<quint64> SysfsNet::counter(const QString& interfaceName, bool received) const
{
    const QByteArray path =
        attributePath(interfaceName, received ? "statistics/rx_bytes" : "statistics/tx_bytes");
    return path.isEmpty() ? std::nullopt : m_files.readNumber(path);
}

std::optional<quint64> SysfsNet::ifindex(const QString& interfaceName) const
{
    const QByteArray path = attributePath(interfaceName, "ifindex");
    return path.isEmpty() ? std::nullopt : m_files.readNumber(path);
}

std::optional<QString> SysfsNet::linkInstance(const QString& interfaceName) const
{
    const std::optional<quint64> index = ifindex(interfaceName);
    const std::optional<quint64> carrierChanges =
        index ? m_files.readNumber(attributePath(interfaceName, "carrier_changes")) : std::nullopt;
    if (!carrierChanges) {
        return std::nullopt;
    }
    // For ifindex 3 with 7 carrier changes, the text is "3/7". A missing ifindex skips reading
    // carrier_changes entirely.
    return QString::number(*index) + u'/' + QString::number(*carrierChanges);
}

std::optional<CounterReading> SysfsNet::reading(const QString& interfaceName, bool received) const
{
    const std::optional<quint64> value = counter(interfaceName, received);
    if (!value) {
        return std::nullopt;
    }
    // A missing ifindex does not fail the reading; it is stored as 0.
    return CounterReading{*value, {interfaceName, ifindex(interfaceName).value_or(0)}};
}

bool SysfsNet::isUp(const QString& interfaceName) const
{
    const QByteArray operstatePath = attributePath(interfaceName, "operstate");
    if (operstatePath.isEmpty()) {
        return false;
    }
    const std::optional<QByteArray> state = m_files.readAttribute(operstatePath);
    if (!state) {
        return false;
    }
    // Trimming removes surrounding whitespace, such as a final newline, before the comparison.
    const QByteArray operstate = state->trimmed();
    if (operstate == "up") {
        return true;
    }
    // Reading the carrier of an interface that is down fails; that too means no carrier.
    return operstate == "unknown" && m_files.readNumber(attributePath(interfaceName, "carrier")) == 1u;
}

bool SysfsNet::isPlainName(const QString& interfaceName)
{
    const QByteArray name = KernelName::toKernel(interfaceName);
    // The name is checked in its kernel bytes, the form that goes into the path. A slash or a dot
    // entry would step out of the interface's folder.
    return !name.isEmpty() && !name.contains('/') && name != "." && name != "..";
}

} // namespace taviro
