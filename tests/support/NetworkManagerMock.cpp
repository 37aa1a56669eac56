/*
 * Drives a python-dbusmock NetworkManager on a private bus for tests. It writes a template that
 * loads the stock one and adds the PrimaryConnection and Startup properties, starts it, and waits
 * until the manager answers. Every later change goes through call(), which blocks for the reply,
 * fails the test on an error, and then processes events. That way change signals queued for this
 * thread are delivered before the caller goes on. mockCall reaches the mock's control interface,
 * and m_quietSetterAdded records whether the quiet setter method exists on the running instance.
 */
#include "NetworkManagerMock.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QFile>
#include <QTest>
#include <QThread>

namespace taviro {

namespace {

const QString Service = QStringLiteral("org.freedesktop.NetworkManager");
const QString MockInterface = QStringLiteral("org.freedesktop.DBus.Mock");
const QString MainPath = QStringLiteral("/org/freedesktop");
const QString SettingsPath = QStringLiteral("/org/freedesktop/NetworkManager/Settings");

// Wraps a value so that it travels as a D-Bus variant, the form SetProperty takes for the new
// value.
QVariant variant(const QVariant& value)
{
    return QVariant::fromValue(QDBusVariant(value));
}

// Sends the path as a D-Bus object path rather than a plain string.
QVariant objectPath(const QString& path)
{
    return QVariant::fromValue(QDBusObjectPath(path));
}

// Reads the first reply argument as text, unwrapping it first when it is an object path.
QString firstString(const QDBusMessage& reply)
{
    const QVariant value = reply.arguments().value(0);
    if (value.canConvert<QDBusObjectPath>()) {
        return value.value<QDBusObjectPath>().path();
    }
    return value.toString();
}

} // namespace

const QString NetworkManagerMock::ManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString NetworkManagerMock::ManagerInterface = QStringLiteral("org.freedesktop.NetworkManager");
const QString NetworkManagerMock::ActiveInterface =
    QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
const QString NetworkManagerMock::DeviceInterface = QStringLiteral("org.freedesktop.NetworkManager.Device");
const QString NetworkManagerMock::StatisticsInterface =
    QStringLiteral("org.freedesktop.NetworkManager.Device.Statistics");

NetworkManagerMock::NetworkManagerMock()
{
    // Registers the a{sa{sv}} type that addProfile sends as connection settings.
    qDBusRegisterMetaType<QMap<QString, QVariantMap>>();
}

NetworkManagerMock::~NetworkManagerMock()
{
    PrivateBus::stop(m_networkManager);
}

QString NetworkManagerMock::unavailableReason()
{
    return PrivateBus::unavailableReason(QStringLiteral("networkmanager"));
}

bool NetworkManagerMock::start(QString* problem)
{
    return m_bus.start(problem) && startNetworkManager(problem);
}

bool NetworkManagerMock::startNetworkManager(QString* problem, bool startingUp)
{
    // A freshly started mock has none of the methods added to the previous one, so
    // setActiveStateQuietly must add its method again.
    m_quietSetterAdded = false;
    // The stock template with what it lacks there from its very first answer: NetworkManager
    // always has a primary connection ("/" for none), and says while it is still starting up.
    QFile wrapper(m_bus.filePath(QStringLiteral("networkmanager.py")));
    if (!wrapper.open(QIODevice::WriteOnly)) {
        *problem = QStringLiteral("cannot write the stand-in's template");
        return false;
    }
    wrapper.write(
        "import dbus\n"
        "import dbusmock\n"
        "from dbusmock.templates.networkmanager import *\n"
        "from dbusmock.templates import networkmanager as stock\n"
        "def load(mock, parameters):\n"
        "    stock.load(mock, parameters)\n"
        "    manager = dbusmock.get_object(MANAGER_OBJ)\n"
        "    manager.props[MANAGER_IFACE]['PrimaryConnection'] = dbus.ObjectPath('/')\n"
        "    manager.props[MANAGER_IFACE]['Startup'] = dbus.Boolean(parameters.get('Startup', False))\n");
    wrapper.close();
    // The template reads Startup from these parameters: starting up passes true, and otherwise the
    // template's default of false applies.
    const QStringList parameters{QStringLiteral("--parameters"),
                                 startingUp ? QStringLiteral("{\"Startup\": true}") : QStringLiteral("{}")};
    if (!m_bus.startTemplate(m_networkManager, wrapper.fileName(), parameters, problem)) {
        return false;
    }
    const QDBusConnection connection = m_bus.bus();
    const QDeadlineTimer deadline(10000);
    // Ready once the manager object answers, which is after the template has loaded.
    while (!deadline.hasExpired() && m_networkManager.state() != QProcess::NotRunning) {
        QDBusMessage get = QDBusMessage::createMethodCall(
            Service, ManagerPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << ManagerInterface << QStringLiteral("PrimaryConnection");
        if (connection.call(get, QDBus::Block, 1000).type() == QDBusMessage::ReplyMessage) {
            return true;
        }
        QThread::msleep(20);
    }
    QFile log(m_bus.logPath(QStringLiteral("networkmanager")));
    log.open(QIODevice::ReadOnly);
    *problem = QStringLiteral("the NetworkManager stand-in did not come up: ") +
               QString::fromLocal8Bit(log.readAll());
    return false;
}

bool NetworkManagerMock::restartBus(QString* problem)
{
    // The mock service sits on the bus being restarted, so it is stopped first; it is not started
    // again here.
    PrivateBus::stop(m_networkManager);
    return m_bus.restart(problem);
}

void NetworkManagerMock::stopNetworkManager()
{
    PrivateBus::stop(m_networkManager);
    // Until the bus has seen the owner go, calls could still be routed to it.
    const QDeadlineTimer deadline(5000);
    while (bus().interface()->isServiceRegistered(Service) && !deadline.hasExpired()) {
        QThread::msleep(10);
    }
    // Lets signals from the bus that arrived meanwhile reach their receivers before the test goes
    // on.
    QCoreApplication::processEvents();
}

// Returns the new device's object path as the mock's AddWiFiDevice gives it.
QString NetworkManagerMock::addWiFiDevice(const QString& name, const QString& interfaceName)
{
    return firstString(mockCall(MainPath, QStringLiteral("AddWiFiDevice"), {name, interfaceName, 100}));
}

QString NetworkManagerMock::addEthernetDevice(const QString& name, const QString& interfaceName)
{
    return firstString(mockCall(MainPath, QStringLiteral("AddEthernetDevice"), {name, interfaceName, 100}));
}

// Makes a profile with only an id and a type in its connection group, and returns the path of the
// settings object.
QString NetworkManagerMock::addProfile(const QString& id, const QString& type)
{
    const QMap<QString, QVariantMap> settings{
        {QStringLiteral("connection"),
         QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("type"), type}}}};
    return firstString(call(SettingsPath, QStringLiteral("org.freedesktop.NetworkManager.Settings"),
                            QStringLiteral("AddConnection"), {QVariant::fromValue(settings)}));
}

QString NetworkManagerMock::addActiveConnection(const QStringList& devices, const QString& profile,
                                                const QString& name, uint activeState)
{
    // Returns the path of the new active connection, created in `activeState`.
    return firstString(mockCall(MainPath, QStringLiteral("AddActiveConnection"),
                                {devices, profile, QStringLiteral("/"), name, activeState}));
}

void NetworkManagerMock::setActiveState(const QString& activePath, uint activeState)
{
    // Goes through the mock's SetProperty, which also emits the property change, unlike
    // setActiveStateQuietly.
    mockCall(MainPath, QStringLiteral("SetProperty"),
             {activePath, ActiveInterface, QStringLiteral("State"), variant(activeState)});
}

void NetworkManagerMock::setActiveStateQuietly(const QString& activePath, uint activeState)
{
    // Once per running mock, adds a method whose code writes the State value straight into the
    // object's property table, so no change signal is sent. Its "su" signature takes the object
    // path as a string and the state as an unsigned 32-bit number.
    if (!m_quietSetterAdded) {
        mockCall(MainPath, QStringLiteral("AddMethod"),
                 {QStringLiteral("org.taviro.Test"), QStringLiteral("SetStateQuietly"), QStringLiteral("su"),
                  QString(),
                  QStringLiteral("objects[args[0]].props['%1']['State'] = dbus.UInt32(args[1])")
                      .arg(ActiveInterface)});
        m_quietSetterAdded = true;
    }
    call(MainPath, QStringLiteral("org.taviro.Test"), QStringLiteral("SetStateQuietly"),
         {activePath, activeState});
}

void NetworkManagerMock::setPrimaryConnection(const QString& activePath)
{
    // The path goes as an object path inside the variant, which is the type PrimaryConnection has.
    mockCall(MainPath, QStringLiteral("SetProperty"),
             {ManagerPath, ManagerInterface, QStringLiteral("PrimaryConnection"),
              variant(objectPath(activePath))});
}

void NetworkManagerMock::setProperty(const QString& path, const QString& interface, const QString& name,
                                     const QVariant& value)
{
    mockCall(MainPath, QStringLiteral("SetProperty"), {path, interface, name, variant(value)});
}

void NetworkManagerMock::addStatistics(const QString& devicePath, quint64 rxBytes, quint64 txBytes)
{
    // RefreshRateMs goes as an unsigned int and the byte counts as 64-bit unsigned values;
    // AddProperties puts them on the device object.
    const QVariantMap statistics{{QStringLiteral("RefreshRateMs"), 0u},
                                 {QStringLiteral("RxBytes"), rxBytes},
                                 {QStringLiteral("TxBytes"), txBytes}};
    mockCall(devicePath, QStringLiteral("AddProperties"), {StatisticsInterface, statistics});
}

void NetworkManagerMock::addMethod(const QString& path, const QString& interface, const QString& name,
                                   const QString& inSignature, const QString& outSignature,
                                   const QString& code)
{
    mockCall(path, QStringLiteral("AddMethod"), {interface, name, inSignature, outSignature, code});
}

void NetworkManagerMock::replaceManagerMethod(const QString& name, const QString& inSignature,
                                              const QString& outSignature, const QString& code)
{
    // AddMethod on the manager object puts `code` in place of any method there named `name`.
    addMethod(ManagerPath, ManagerInterface, name, inSignature, outSignature, code);
}

QStringList NetworkManagerMock::activeConnections()
{
    QList<QDBusObjectPath> paths;
    // An array of object paths comes back as an undemarshalled QDBusArgument, so it is streamed
    // into a list by hand.
    property(ManagerPath, ManagerInterface, QStringLiteral("ActiveConnections")).value<QDBusArgument>() >>
        paths;
    QStringList result;
    for (const QDBusObjectPath& path : std::as_const(paths)) {
        result.append(path.path());
    }
    return result;
}

QVariant NetworkManagerMock::property(const QString& path, const QString& interface, const QString& name)
{
    const QDBusMessage reply = call(path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                    QStringLiteral("Get"), {interface, name});
    // Get returns the value wrapped in a D-Bus variant, and this unwraps it.
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

QDBusMessage NetworkManagerMock::call(const QString& path, const QString& interface, const QString& method,
                                      const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(Service, path, interface, method);
    message.setArguments(arguments);
    const QDBusMessage reply = bus().call(message, QDBus::Block, 10000);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        // qFail records the failure and returns. The error reply is still returned, so the caller
        // carries on with it.
        QTest::qFail(qPrintable(QStringLiteral("%1 failed: %2").arg(method, reply.errorMessage())), __FILE__,
                     __LINE__);
    }
    // The stand-in sends its change signals before its reply; they are queued for this thread.
    QCoreApplication::processEvents();
    return reply;
}

QDBusMessage NetworkManagerMock::mockCall(const QString& path, const QString& method,
                                          const QVariantList& arguments)
{
    return call(path, MockInterface, method, arguments);
}

} // namespace taviro
