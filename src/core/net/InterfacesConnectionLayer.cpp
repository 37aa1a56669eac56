/*
 * Provides a connection layer built on plain kernel state. The entries are the interfaces that
 * SysfsNet lists, and the connection is the first default-route interface that is also up, with
 * IPv4 routes tried before IPv6. Dialling and hanging up go to the configured ExternalCommands.
 * isConnected records what it finds in the base class, and the active() record it fills supplies
 * the interface name that linkInstance and the counter reads use.
 */
#include "net/InterfacesConnectionLayer.h"

#include "net/ExternalCommand.h"

namespace taviro {

InterfacesConnectionLayer::InterfacesConnectionLayer(const ConnectionOptions& options, const Clock& clock,
                                                     QObject* parent)
    : ConnectionLayer(clock, parent)
    , m_options(options)
    , m_sysfs(options.sysfsNetRoot)
    , m_routes(options.procNetRoot)
{}

QString InterfacesConnectionLayer::backendName() const
{
    return QStringLiteral("interfaces");
}

QStringList InterfacesConnectionLayer::listEntries()
{
    return m_sysfs.interfaces();
}

bool InterfacesConnectionLayer::isConnected()
{
    // Only an unreadable IPv4 table counts as a detection failure. The IPv6 list is read only when
    // no IPv4 route interface is up, and an absent IPv6 table simply gives no candidates.
    const std::optional<QStringList> ipv4 = m_routes.ipv4();
    if (!ipv4) {
        recordDetectionFailure(
            QStringLiteral("The routing table %1/route cannot be read.").arg(m_options.procNetRoot));
        return false;
    }
    recordDetectionSuccess();
    // Candidates come best metric first, so with routes on eth0 (down) and then wlan0 (up) the
    // answer is wlan0.
    std::optional<QString> connected = firstUpInterface(*ipv4);
    if (!connected) {
        connected = firstUpInterface(m_routes.ipv6());
    }
    if (!connected) {
        recordNotConnected();
        return false;
    }
    // The interface name is passed for all three arguments, because this layer has nothing but the
    // interface to report.
    recordConnected(*connected, *connected, *connected);
    return true;
}

QString InterfacesConnectionLayer::linkInstance()
{
    // When the active connection is not up, or sysfs has no value for its interface, the answer is
    // empty.
    return active().isUp() ? m_sysfs.linkInstance(active().interfaceName).value_or(QString()) : QString();
}

DialResult InterfacesConnectionLayer::dialAccount(const QString& entryName)
{
    const ExternalCommand command(m_options.dialCommand, entryName);
    if (command.isEmpty()) {
        return DialResult::failure(QStringLiteral(
            "Without NetworkManager, Taviro dials only through a dial command, and none is set."));
    }
    const DialResult result = command.run(QStringLiteral("dial"), m_options.commandTimeoutSeconds);
    if (result.ok) {
        // The entry name is recorded as the dial handle only after the command exits successfully.
        recordDialHandle(entryName);
    }
    return result;
}

std::optional<CounterReading> InterfacesConnectionLayer::readConnectionCounter(bool received)
{
    return m_sysfs.reading(active().interfaceName, received);
}

HangUpResult InterfacesConnectionLayer::hangUpConnectionsNamed(const QString& entryName)
{
    const ExternalCommand command(m_options.hangUpCommand, entryName);
    if (command.isEmpty()) {
        return HangUpResult::failure(QStringLiteral(
            "Without NetworkManager, Taviro hangs up only through a hang-up command, and none is set."));
    }
    return command.run(QStringLiteral("hang-up"), m_options.commandTimeoutSeconds);
}

std::optional<QString> InterfacesConnectionLayer::firstUpInterface(const QStringList& candidates) const
{
    for (const QString& name : candidates) {
        // The first candidate that sysfs reports as up wins, in list order.
        if (m_sysfs.isUp(name)) {
            return name;
        }
    }
    return std::nullopt;
}

} // namespace taviro
