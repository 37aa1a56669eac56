/*
 * Talks to NetworkManager over D-Bus: reading and setting properties through the standard
 * Properties interface, listing connection profiles and listing active connections. Those calls
 * block for at most QueryTimeoutMs, while request() waits with events running and allows
 * interactive authorisation. Failures come back through a QDBusError out-parameter together with
 * an empty optional or false. errorOf also counts a reply without arguments as an error, so once
 * the error is invalid, callers may read argument 0. isServiceProblem and describe sort and word
 * those errors.
 */
#include "net/NetworkManagerClient.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

namespace taviro {

namespace {

// Every blocking query waits at most two seconds for its reply.
constexpr int QueryTimeoutMs = 2000;

QDBusError errorOf(const QDBusMessage& reply)
{
    if (reply.type() == QDBusMessage::ErrorMessage) {
        return QDBusError(reply);
    }
    // Anything other than a reply carrying at least one argument becomes an InternalError, which
    // guards the arguments().at(0) reads made by callers.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return QDBusError(QDBusError::InternalError, QStringLiteral("NetworkManager sent no usable answer."));
    }
    // A default-constructed QDBusError is invalid, which here means no error.
    return QDBusError();
}

} // namespace

const QString NetworkManagerClient::Service = QStringLiteral("org.freedesktop.NetworkManager");
const QString NetworkManagerClient::ManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString NetworkManagerClient::ManagerInterface = QStringLiteral("org.freedesktop.NetworkManager");
const QString NetworkManagerClient::SettingsPath = QStringLiteral("/org/freedesktop/NetworkManager/Settings");
const QString NetworkManagerClient::SettingsInterface =
    QStringLiteral("org.freedesktop.NetworkManager.Settings");
const QString NetworkManagerClient::ProfileInterface =
    QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection");
const QString NetworkManagerClient::ActiveInterface =
    QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
const QString NetworkManagerClient::DeviceInterface = QStringLiteral("org.freedesktop.NetworkManager.Device");
const QString NetworkManagerClient::StatisticsInterface =
    QStringLiteral("org.freedesktop.NetworkManager.Device.Statistics");

NetworkManagerClient::NetworkManagerClient(const QDBusConnection& bus)
    : m_bus(bus)
{}

std::optional<QVariantMap> NetworkManagerClient::properties(const QString& path, const QString& interface,
                                                            QDBusError* error) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        Service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
    // GetAll takes the interface name and answers with one a{sv} map, which arrives marshalled and
    // is turned into a QVariantMap by qdbus_cast.
    call << interface;
    const QDBusMessage reply = query(call);
    *error = errorOf(reply);
    if (error->isValid()) {
        return std::nullopt;
    }
    return qdbus_cast<QVariantMap>(reply.arguments().at(0));
}

std::optional<QVariant> NetworkManagerClient::property(const QString& path, const QString& interface,
                                                       const QString& name, QDBusError* error) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        Service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << interface << name;
    const QDBusMessage reply = query(call);
    *error = errorOf(reply);
    if (error->isValid()) {
        return std::nullopt;
    }
    // Get wraps its answer in a QDBusVariant, which is unwrapped before returning.
    return reply.arguments().at(0).value<QDBusVariant>().variant();
}

bool NetworkManagerClient::setProperty(const QString& path, const QString& interface, const QString& name,
                                       const QVariant& value, QDBusError* error) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        Service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
    call << interface << name << QVariant::fromValue(QDBusVariant(value));
    const QDBusMessage reply = query(call);
    *error = reply.type() == QDBusMessage::ErrorMessage ? QDBusError(reply) : QDBusError();
    return reply.type() == QDBusMessage::ReplyMessage;
}

std::optional<QList<NetworkManagerProfile>> NetworkManagerClient::profiles(QDBusError* error) const
{
    const QDBusMessage reply = query(QDBusMessage::createMethodCall(Service, SettingsPath, SettingsInterface,
                                                                    QStringLiteral("ListConnections")));
    *error = errorOf(reply);
    if (error->isValid()) {
        return std::nullopt;
    }
    QList<NetworkManagerProfile> profiles;
    // Each profile's settings are fetched in a separate blocking call, so the listing takes one
    // query per profile on top of the first.
    for (const QString& path : objectPaths(reply.arguments().at(0))) {
        const QDBusMessage settingsReply = query(
            QDBusMessage::createMethodCall(Service, path, ProfileInterface, QStringLiteral("GetSettings")));
        const QDBusError settingsError = errorOf(settingsReply);
        if (settingsError.isValid()) {
            // A service problem abandons the whole listing, because the rest would fail as well;
            // any other error skips only this profile.
            if (isServiceProblem(settingsError)) {
                *error = settingsError;
                return std::nullopt;
            }
            // A profile of another user, or one removed meanwhile: not an entry of ours.
            continue;
        }
        const auto settings = qdbus_cast<QMap<QString, QVariantMap>>(settingsReply.arguments().at(0));
        // The settings are nested by section, and the "connection" section holds id and type; when
        // either is missing it becomes an empty string.
        const QVariantMap connection = settings.value(QStringLiteral("connection"));
        profiles.append({path, connection.value(QStringLiteral("id")).toString(),
                         connection.value(QStringLiteral("type")).toString()});
    }
    return profiles;
}

std::optional<QStringList> NetworkManagerClient::activeConnections(QDBusError* error) const
{
    const std::optional<QVariant> value =
        property(ManagerPath, ManagerInterface, QStringLiteral("ActiveConnections"), error);
    if (!value) {
        return std::nullopt;
    }
    return objectPaths(*value);
}

QDBusMessage NetworkManagerClient::request(const QString& method, const QVariantList& arguments,
                                           int timeoutMs) const
{
    QDBusMessage call = QDBusMessage::createMethodCall(Service, ManagerPath, ManagerInterface, method);
    call.setArguments(arguments);
    // Allows NetworkManager to ask the person to authorise the request before it answers.
    call.setInteractiveAuthorizationAllowed(true);
    QDBusPendingCallWatcher watcher(m_bus.asyncCall(call, timeoutMs));
    // WaitForMoreEvents sleeps until some event arrives, the reply among them. Other code may run
    // during this wait, including further calls on this client.
    while (!watcher.isFinished()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return watcher.reply();
}

bool NetworkManagerClient::isServiceProblem(const QDBusError& error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
    case QDBusError::Disconnected:
    case QDBusError::NoServer:
    case QDBusError::NoNetwork:
    case QDBusError::NoMemory:
    case QDBusError::LimitsExceeded:
    // Being refused access by the bus is counted along with an absent service.
    case QDBusError::AccessDenied:
        return true;
    default:
        return false;
    }
}

QString NetworkManagerClient::describe(const QDBusError& error)
{
    if (error.type() == QDBusError::ServiceUnknown) {
        return QStringLiteral("NetworkManager is not running.");
    }
    if (error.type() == QDBusError::NoReply || error.type() == QDBusError::Timeout ||
        error.type() == QDBusError::TimedOut) {
        return QStringLiteral("NetworkManager did not answer in time.");
    }
    const QString message = error.message().trimmed();
    // The result reads as the message followed by the error name in parentheses, or just the name
    // when the message is blank.
    return message.isEmpty() ? error.name() : message + QStringLiteral(" (") + error.name() + u')';
}

QString NetworkManagerClient::objectPath(const QVariant& value)
{
    return value.value<QDBusObjectPath>().path();
}

QStringList NetworkManagerClient::objectPaths(const QVariant& value)
{
    QList<QDBusObjectPath> paths;
    // The value may arrive still marshalled as a QDBusArgument or already as a list of object
    // paths; both forms are accepted.
    if (value.canConvert<QDBusArgument>()) {
        paths = qdbus_cast<QList<QDBusObjectPath>>(value.value<QDBusArgument>());
    } else {
        paths = value.value<QList<QDBusObjectPath>>();
    }
    QStringList result;
    result.reserve(paths.size());
    for (const QDBusObjectPath& path : std::as_const(paths)) {
        result.append(path.path());
    }
    return result;
}

QDBusMessage NetworkManagerClient::query(const QDBusMessage& call) const
{
    // QDBus::Block waits for the reply without processing events, so nothing else runs during a
    // query.
    return m_bus.call(call, QDBus::Block, QueryTimeoutMs);
}

} // namespace taviro
