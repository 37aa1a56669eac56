#pragma once

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace taviro {

// A connection profile of NetworkManager: what the person would call a dial-up entry.
struct NetworkManagerProfile
{
    QString path;
    QString id;
    QString type;
};

// The D-Bus conversation with NetworkManager. Queries block for at most a couple of seconds;
// requests that may wait for the person (an authorisation prompt) let events run instead.
class NetworkManagerClient
{
public:
    static const QString Service;
    static const QString ManagerPath;
    static const QString ManagerInterface;
    static const QString SettingsPath;
    static const QString SettingsInterface;
    static const QString ProfileInterface;
    static const QString ActiveInterface;
    static const QString DeviceInterface;
    static const QString StatisticsInterface;

    explicit NetworkManagerClient(const QDBusConnection& bus);

    QDBusConnection bus() const { return m_bus; }

    std::optional<QVariantMap> properties(const QString& path, const QString& interface,
                                          QDBusError* error) const;
    std::optional<QVariant> property(const QString& path, const QString& interface, const QString& name,
                                     QDBusError* error) const;
    // Sets a writable property; false with `error` set when NetworkManager refused.
    bool setProperty(const QString& path, const QString& interface, const QString& name,
                     const QVariant& value, QDBusError* error) const;
    std::optional<QList<NetworkManagerProfile>> profiles(QDBusError* error) const;
    std::optional<QStringList> activeConnections(QDBusError* error) const;
    // Sends a request to the manager that may take as long as `timeoutMs` (the person may be asked to
    // authorise it) and returns its reply; events run meanwhile.
    QDBusMessage request(const QString& method, const QVariantList& arguments, int timeoutMs) const;

    // True when the error means NetworkManager itself is away or not answering, rather than one
    // of its objects having just gone.
    static bool isServiceProblem(const QDBusError& error);
    static QString describe(const QDBusError& error);
    static QString objectPath(const QVariant& value);
    static QStringList objectPaths(const QVariant& value);

private:
    QDBusMessage query(const QDBusMessage& call) const;

    QDBusConnection m_bus;
};

} // namespace taviro
