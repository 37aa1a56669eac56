/*
 * Chooses and builds the connection backend. The TAVIRO_BACKEND environment variable overrides the
 * stored setting, and the name is compared after trimming and lowercasing. Only "simulated",
 * "interfaces" and "networkmanager" are recognised. Any other name probes the bus and falls back
 * to the interfaces when NetworkManager does not answer.
 */
#include "net/ConnectionLayerFactory.h"

#include "net/InterfacesConnectionLayer.h"
#include "net/NetworkManagerClient.h"
#include "net/NetworkManagerConnectionLayer.h"
#include "net/SimulatedConnectionLayer.h"

#include <QDBusConnectionInterface>

namespace taviro {

namespace {

QDBusConnection busOf(const ConnectionOptions& options)
{
    // An empty name means the system bus. Otherwise an already opened connection is looked up by
    // its name.
    return options.dbusConnectionName.isEmpty() ? QDBusConnection::systemBus()
                                                : QDBusConnection(options.dbusConnectionName);
}

} // namespace

bool networkManagerAnswers(const ConnectionOptions& options)
{
    const QDBusConnection bus = busOf(options);
    // A registered name is not enough. The Version property of the manager object must also be
    // readable before NetworkManager counts as answering.
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(NetworkManagerClient::Service)) {
        return false;
    }
    QDBusError error;
    return NetworkManagerClient(bus)
        .property(NetworkManagerClient::ManagerPath, NetworkManagerClient::ManagerInterface,
                  QStringLiteral("Version"), &error)
        .has_value();
}

std::unique_ptr<ConnectionLayer> createConnectionLayer(const QString& backendSetting,
                                                       const ConnectionOptions& options, const Clock& clock)
{
    const QString forced = qEnvironmentVariable("TAVIRO_BACKEND").trimmed();
    // For example, a setting of "Interfaces " gives "interfaces", and TAVIRO_BACKEND=" simulated"
    // wins over any setting.
    const QString backend = (forced.isEmpty() ? backendSetting : forced).trimmed().toLower();
    if (backend == u"simulated") {
        return std::make_unique<SimulatedConnectionLayer>(options, clock);
    }
    if (backend == u"interfaces") {
        return std::make_unique<InterfacesConnectionLayer>(options, clock);
    }
    // "networkmanager" is used even when it does not answer. "auto" and unknown names get it only
    // after a successful probe.
    if (backend == u"networkmanager" || networkManagerAnswers(options)) {
        return std::make_unique<NetworkManagerConnectionLayer>(busOf(options), options, clock);
    }
    return std::make_unique<InterfacesConnectionLayer>(options, clock);
}

} // namespace taviro
