#include "net/InterfacesConnectionLayer.h"

#include "net/ExternalCommand.h"

namespace taviro {

InterfacesConnectionLayer::InterfacesConnectionLayer(const ConnectionOptions& options, MonitorState& state,
                                                     const Clock& clock, QObject* parent)
    : ConnectionLayer(state, clock, parent)
    , m_options(options)
    , m_sysfs(options.sysfsNetRoot)
    , m_routes(options.procNetRoot)
{}

QString InterfacesConnectionLayer::backendName() const
{
    return QStringLiteral("interfaces");
}

QStringList InterfacesConnectionLayer::ListDialUpEntries()
{
    return m_sysfs.interfaces();
}

bool InterfacesConnectionLayer::IsConnected()
{
    const std::optional<QStringList> ipv4 = m_routes.ipv4();
    if (!ipv4) {
        RecordDetectionFailure(
            QStringLiteral("The routing table %1/route cannot be read.").arg(m_options.procNetRoot));
        return false;
    }
    RecordDetectionSuccess();
    std::optional<QString> connected = firstUpInterface(*ipv4);
    if (!connected) {
        connected = firstUpInterface(m_routes.ipv6());
    }
    if (!connected) {
        RecordNotConnected();
        return false;
    }
    RecordConnected(*connected, *connected, *connected);
    return true;
}

DialResult InterfacesConnectionLayer::DialAccount(const QString& entryName)
{
    const ExternalCommand command(m_options.dialCommand, entryName);
    if (command.isEmpty()) {
        return DialResult::failure(QStringLiteral(
            "Without NetworkManager, Taviro dials only through a dial command, and none is set."));
    }
    const DialResult result = command.run(QStringLiteral("dial"), m_options.commandTimeoutSeconds);
    if (result.ok) {
        state().DialHandle = entryName;
    }
    return result;
}

std::optional<quint64> InterfacesConnectionLayer::ReadConnectionCounter(bool received)
{
    return m_sysfs.counter(state().ConnectionInterface, received);
}

HangUpResult InterfacesConnectionLayer::HangUpConnectionsNamed(const QString& entryName)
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
        if (m_sysfs.isUp(name)) {
            return name;
        }
    }
    return std::nullopt;
}

} // namespace taviro
