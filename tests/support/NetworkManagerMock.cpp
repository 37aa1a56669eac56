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

const QString Python = QStringLiteral("/usr/bin/python3");
const QString Service = QStringLiteral("org.freedesktop.NetworkManager");
const QString MockInterface = QStringLiteral("org.freedesktop.DBus.Mock");
const QString MainPath = QStringLiteral("/org/freedesktop");
const QString SettingsPath = QStringLiteral("/org/freedesktop/NetworkManager/Settings");

QVariant variant(const QVariant& value)
{
    return QVariant::fromValue(QDBusVariant(value));
}

QVariant objectPath(const QString& path)
{
    return QVariant::fromValue(QDBusObjectPath(path));
}

QString firstString(const QDBusMessage& reply)
{
    const QVariant value = reply.arguments().value(0);
    if (value.canConvert<QDBusObjectPath>()) {
        return value.value<QDBusObjectPath>().path();
    }
    return value.toString();
}

void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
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
    static int instances = 0;
    m_connectionName = QStringLiteral("networkmanager-mock-%1").arg(++instances);
    qDBusRegisterMetaType<QMap<QString, QVariantMap>>();
}

NetworkManagerMock::~NetworkManagerMock()
{
    QDBusConnection::disconnectFromBus(m_connectionName);
    stop(m_networkManager);
    stop(m_daemon);
}

QString NetworkManagerMock::unavailableReason()
{
    if (!QFile::exists(QStringLiteral("/usr/bin/dbus-daemon"))) {
        return QStringLiteral("dbus-daemon is not installed (package dbus)");
    }
    QProcess probe;
    probe.start(Python, {QStringLiteral("-c"), QStringLiteral("import dbusmock.templates.networkmanager")});
    if (!probe.waitForFinished(20000) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0) {
        return QStringLiteral("%1 cannot import dbusmock (package python3-dbusmock)").arg(Python);
    }
    return {};
}

bool NetworkManagerMock::start(QString* problem)
{
    const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!m_dir.isValid() || !file.open(QIODevice::WriteOnly)) {
        *problem = QStringLiteral("no temporary folder for the bus");
        return false;
    }
    // Like the system bus, but private to this test and open to everyone on it.
    file.write(
        QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                       "<busconfig><type>system</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>\n"
                       "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                       "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
            .arg(m_dir.path())
            .toUtf8());
    file.close();

    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                    QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(5000)) {
        *problem = QStringLiteral("dbus-daemon did not start: ") + m_daemon.errorString();
        return false;
    }
    const QDeadlineTimer deadline(10000);
    while (!m_daemon.canReadLine() && !deadline.hasExpired()) {
        m_daemon.waitForReadyRead(100);
    }
    m_address = QString::fromLocal8Bit(m_daemon.readLine()).trimmed();
    if (m_address.isEmpty()) {
        *problem = QStringLiteral("dbus-daemon gave no address: ") +
                   QString::fromLocal8Bit(m_daemon.readAllStandardError());
        return false;
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    m_networkManager.setProcessEnvironment(environment);
    m_networkManager.setStandardOutputFile(QProcess::nullDevice());
    m_networkManager.setStandardErrorFile(m_dir.filePath(QStringLiteral("networkmanager.log")));
    m_networkManager.start(Python, {QStringLiteral("-m"), QStringLiteral("dbusmock"),
                                    QStringLiteral("--template"), QStringLiteral("networkmanager")});
    if (!m_networkManager.waitForStarted(5000)) {
        *problem = QStringLiteral("%1 did not start: %2").arg(Python, m_networkManager.errorString());
        return false;
    }

    QDBusConnection connection = QDBusConnection::connectToBus(m_address, m_connectionName);
    if (!connection.isConnected()) {
        *problem = QStringLiteral("cannot connect to the private bus: ") + connection.lastError().message();
        return false;
    }
    // Ready once the manager object answers, which is after the template has loaded.
    while (!deadline.hasExpired() && m_networkManager.state() != QProcess::NotRunning) {
        QDBusMessage get = QDBusMessage::createMethodCall(
            Service, ManagerPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << ManagerInterface << QStringLiteral("Version");
        if (connection.call(get, QDBus::Block, 1000).type() == QDBusMessage::ReplyMessage) {
            // The template lacks the primary connection; NetworkManager always has one ("/" for none).
            const QDBusMessage added = mockCall(ManagerPath, QStringLiteral("AddProperty"),
                                                {ManagerInterface, QStringLiteral("PrimaryConnection"),
                                                 variant(objectPath(QStringLiteral("/")))});
            if (added.type() != QDBusMessage::ReplyMessage) {
                *problem = added.errorMessage();
                return false;
            }
            return true;
        }
        QThread::msleep(20);
    }
    QFile log(m_dir.filePath(QStringLiteral("networkmanager.log")));
    log.open(QIODevice::ReadOnly);
    *problem = QStringLiteral("the NetworkManager stand-in did not come up: ") +
               QString::fromLocal8Bit(log.readAll());
    return false;
}

void NetworkManagerMock::stopNetworkManager()
{
    stop(m_networkManager);
    // Until the bus has seen the owner go, calls could still be routed to it.
    const QDeadlineTimer deadline(5000);
    while (bus().interface()->isServiceRegistered(Service) && !deadline.hasExpired()) {
        QThread::msleep(10);
    }
    QCoreApplication::processEvents();
}

QString NetworkManagerMock::addWiFiDevice(const QString& name, const QString& interfaceName)
{
    return firstString(mockCall(MainPath, QStringLiteral("AddWiFiDevice"), {name, interfaceName, 100}));
}

QString NetworkManagerMock::addEthernetDevice(const QString& name, const QString& interfaceName)
{
    return firstString(mockCall(MainPath, QStringLiteral("AddEthernetDevice"), {name, interfaceName, 100}));
}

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
    return firstString(mockCall(MainPath, QStringLiteral("AddActiveConnection"),
                                {devices, profile, QStringLiteral("/"), name, activeState}));
}

void NetworkManagerMock::setActiveState(const QString& activePath, uint activeState)
{
    mockCall(MainPath, QStringLiteral("SetProperty"),
             {activePath, ActiveInterface, QStringLiteral("State"), variant(activeState)});
}

void NetworkManagerMock::setActiveStateQuietly(const QString& activePath, uint activeState)
{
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
    mockCall(MainPath, QStringLiteral("SetProperty"),
             {ManagerPath, ManagerInterface, QStringLiteral("PrimaryConnection"),
              variant(objectPath(activePath))});
}

void NetworkManagerMock::addStatistics(const QString& devicePath, quint64 rxBytes, quint64 txBytes)
{
    const QVariantMap statistics{{QStringLiteral("RefreshRateMs"), 0u},
                                 {QStringLiteral("RxBytes"), rxBytes},
                                 {QStringLiteral("TxBytes"), txBytes}};
    mockCall(devicePath, QStringLiteral("AddProperties"), {StatisticsInterface, statistics});
}

void NetworkManagerMock::replaceManagerMethod(const QString& name, const QString& inSignature,
                                              const QString& outSignature, const QString& code)
{
    mockCall(ManagerPath, QStringLiteral("AddMethod"),
             {ManagerInterface, name, inSignature, outSignature, code});
}

QStringList NetworkManagerMock::activeConnections()
{
    QList<QDBusObjectPath> paths;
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
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

QDBusMessage NetworkManagerMock::call(const QString& path, const QString& interface, const QString& method,
                                      const QVariantList& arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(Service, path, interface, method);
    message.setArguments(arguments);
    const QDBusMessage reply = bus().call(message, QDBus::Block, 10000);
    if (reply.type() != QDBusMessage::ReplyMessage) {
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
