/*
 * Marks an active NetworkManager connection metered, or restores its profile's own value, by
 * editing only the settings applied to its first device. apply reads the active connection's
 * Devices and Connection. When unmarking, it reads the stored profile's metered value with
 * GetSettings. It then fetches the applied settings and their version with GetAppliedConnection
 * and sends them back changed with Reapply. Every method call goes through call, which blocks and
 * fills in `problem` on any reply that is not a method reply.
 */
#include "net/NetworkManagerMetered.h"

#include "net/NetworkManagerClient.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>

namespace taviro::NetworkManagerMetered {

namespace {

using ConnectionSettings = QMap<QString, QVariantMap>;

// Each call blocks for at most five seconds.
constexpr int TimeoutMs = 5000;
// NetworkManager's NMMetered: the profile's "connection.metered" when it does not say.
constexpr int MeteredUnknown = 0;
constexpr int MeteredYes = 1;

const QString MeteredKey = QStringLiteral("metered");
const QString ConnectionGroup = QStringLiteral("connection");

QDBusMessage call(const QDBusConnection& bus, const QString& path, const QString& interface,
                  const QString& method, const QVariantList& arguments, QString* problem)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(NetworkManagerClient::Service, path, interface, method);
    message.setArguments(arguments);
    const QDBusMessage reply = bus.call(message, QDBus::Block, TimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        *problem = NetworkManagerClient::describe(QDBusError(reply));
    }
    return reply;
}

ConnectionSettings settingsOf(const QVariant& argument)
{
    // The settings arrive as a nested D-Bus map, demarshalled with the metatype that apply
    // registers.
    return qdbus_cast<ConnectionSettings>(argument.value<QDBusArgument>());
}

} // namespace

bool apply(const QDBusConnection& bus, const QString& activePath, bool metered, QString* problem)
{
    // Registration is needed before qdbus_cast and QVariant::fromValue can handle
    // ConnectionSettings, so it is done on every call before either is used.
    qDBusRegisterMetaType<ConnectionSettings>();
    const NetworkManagerClient client(bus);
    QDBusError error;
    const std::optional<QVariantMap> active =
        client.properties(activePath, NetworkManagerClient::ActiveInterface, &error);
    if (!active) {
        *problem = NetworkManagerClient::describe(error);
        return false;
    }
    const QStringList devices = NetworkManagerClient::objectPaths(active->value(QStringLiteral("Devices")));
    const QString profile = NetworkManagerClient::objectPath(active->value(QStringLiteral("Connection")));
    if (devices.isEmpty() || profile.isEmpty()) {
        *problem = QCoreApplication::translate("NetworkManagerMetered", "The connection has no device.");
        return false;
    }

    int wanted = MeteredYes;
    if (!metered) {
        // Back to what the profile says, which NetworkManager applied before the mark.
        const QDBusMessage stored = call(bus, profile, NetworkManagerClient::ProfileInterface,
                                         QStringLiteral("GetSettings"), {}, problem);
        if (stored.type() != QDBusMessage::ReplyMessage) {
            return false;
        }
        // A profile without a "connection.metered" value gives MeteredUnknown.
        wanted = settingsOf(stored.arguments().value(0))
                     .value(ConnectionGroup)
                     .value(MeteredKey, MeteredUnknown)
                     .toInt();
    }

    // The flags argument is 0, and the reply must carry both the settings and their version.
    const QDBusMessage applied = call(bus, devices.first(), NetworkManagerClient::DeviceInterface,
                                      QStringLiteral("GetAppliedConnection"), {0u}, problem);
    if (applied.type() != QDBusMessage::ReplyMessage || applied.arguments().size() < 2) {
        return false;
    }
    ConnectionSettings settings = settingsOf(applied.arguments().at(0));
    // operator[] creates the "connection" group if the applied settings lack it.
    settings[ConnectionGroup][MeteredKey] = wanted;
    // The version makes NetworkManager refuse the change if the device was set up anew meanwhile.
    const QDBusMessage reapplied =
        call(bus, devices.first(), NetworkManagerClient::DeviceInterface, QStringLiteral("Reapply"),
             {QVariant::fromValue(settings), applied.arguments().at(1), 0u}, problem);
    return reapplied.type() == QDBusMessage::ReplyMessage;
}

} // namespace taviro::NetworkManagerMetered
