#include "net/ConnectionLayerFactory.h"

#include "net/AutoConnectionLayer.h"
#include "net/InterfacesConnectionLayer.h"
#include "net/NetworkManagerClient.h"
#include "net/NetworkManagerConnectionLayer.h"
#include "net/SimulatedConnectionLayer.h"

#include <QDBusConnectionInterface>

namespace taviro {

QDBusConnection busOf(const ConnectionOptions& options)
{
    return options.dbusConnectionName.isEmpty() ? QDBusConnection::systemBus()
                                                : QDBusConnection(options.dbusConnectionName);
}

QString networkManagerAbsence(const ConnectionOptions& options)
{
    const QDBusConnection bus = busOf(options);
    if (!bus.isConnected()) {
        return QStringLiteral("there is no system bus (%1)").arg(bus.lastError().message());
    }
    if (!bus.interface()->isServiceRegistered(NetworkManagerClient::Service)) {
        return QStringLiteral("NetworkManager is not running");
    }
    QDBusError error;
    if (!NetworkManagerClient(bus).property(NetworkManagerClient::ManagerPath,
                                            NetworkManagerClient::ManagerInterface, QStringLiteral("Version"),
                                            &error)) {
        return QStringLiteral("NetworkManager does not answer: %1")
            .arg(NetworkManagerClient::describe(error));
    }
    return {};
}

std::unique_ptr<ConnectionLayer> createConnectionLayer(const QString& backendSetting,
                                                       const ConnectionOptions& options, const Clock& clock)
{
    const QString forced = qEnvironmentVariable("TAVIRO_BACKEND").trimmed();
    const QString backend = (forced.isEmpty() ? backendSetting : forced).trimmed().toLower();
    if (backend == u"simulated") {
        return std::make_unique<SimulatedConnectionLayer>(options, clock);
    }
    if (backend == u"interfaces") {
        return std::make_unique<InterfacesConnectionLayer>(options, clock);
    }
    if (backend == u"networkmanager") {
        return std::make_unique<NetworkManagerConnectionLayer>(busOf(options), options, clock);
    }
    return std::make_unique<AutoConnectionLayer>(options, clock);
}

} // namespace taviro
