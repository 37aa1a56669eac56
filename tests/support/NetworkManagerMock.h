#pragma once

#include "PrivateBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QStringList>
#include <QVariantList>

namespace taviro {

// A NetworkManager stand-in for tests: a private D-Bus daemon with python3-dbusmock's
// NetworkManager template on it, and a bus connection to both. Everything stops with the object.
class NetworkManagerMock
{
public:
    static const QString ManagerPath;
    static const QString ManagerInterface;
    static const QString ActiveInterface;
    static const QString DeviceInterface;
    static const QString StatisticsInterface;

    NetworkManagerMock();
    ~NetworkManagerMock();
    NetworkManagerMock(const NetworkManagerMock&) = delete;
    NetworkManagerMock& operator=(const NetworkManagerMock&) = delete;

    // Why the stand-in cannot run here; empty when it can.
    static QString unavailableReason();

    // Starts the bus and the stand-in; false with `problem` set when either does not come up.
    bool start(QString* problem);
    // Ends the stand-in and leaves the bus running: NetworkManager is then absent.
    void stopNetworkManager();
    // Starts the stand-in again after stopNetworkManager(), with no devices or connections, as a
    // restarted NetworkManager has before it takes the links up again. `startingUp` is its
    // Startup property from its first answer on (true until it has taken over the links).
    bool startNetworkManager(QString* problem, bool startingUp = false);

    // Restarts the bus daemon, which ends the stand-in; startNetworkManager() brings it back.
    bool restartBus(QString* problem);

    QString connectionName() const { return m_bus.connectionName(); }
    // The private bus's address, to hand to a program as its system bus.
    QString busAddress() const { return m_bus.address(); }
    QDBusConnection bus() const { return m_bus.bus(); }

    // The stand-in's own methods; each returns what it returned and fails the running test on error.
    QString addWiFiDevice(const QString& name, const QString& interfaceName);
    QString addEthernetDevice(const QString& name, const QString& interfaceName);
    QString addProfile(const QString& id, const QString& type);
    QString addActiveConnection(const QStringList& devices, const QString& profile, const QString& name,
                                uint activeState);
    void setActiveState(const QString& activePath, uint activeState);
    // Changes the state without NetworkManager's change signal, as if the signal were still on its way.
    void setActiveStateQuietly(const QString& activePath, uint activeState);
    void setPrimaryConnection(const QString& activePath);
    // Sets a property of any object of the stand-in, with its change signal.
    void setProperty(const QString& path, const QString& interface, const QString& name,
                     const QVariant& value);
    void addStatistics(const QString& devicePath, quint64 rxBytes, quint64 txBytes);
    // Adds or replaces a method of any object of the stand-in by Python code (dbusmock's AddMethod).
    void addMethod(const QString& path, const QString& interface, const QString& name,
                   const QString& inSignature, const QString& outSignature, const QString& code);
    // Replaces a method of NetworkManager's main object by Python code (dbusmock's AddMethod).
    void replaceManagerMethod(const QString& name, const QString& inSignature, const QString& outSignature,
                              const QString& code);
    QStringList activeConnections();
    QVariant property(const QString& path, const QString& interface, const QString& name);

    // A call to the bus; afterwards the signals it caused have been delivered.
    QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                      const QVariantList& arguments);

private:
    QDBusMessage mockCall(const QString& path, const QString& method, const QVariantList& arguments);

    PrivateBus m_bus;
    QProcess m_networkManager;
    bool m_quietSetterAdded = false;
};

} // namespace taviro
