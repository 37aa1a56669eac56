#pragma once

#include "net/ConnectionLayer.h"
#include "net/ConnectionOptions.h"
#include "net/NetworkManagerClient.h"
#include "net/SysfsNet.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QVariantMap>

namespace taviro {

// The entries are NetworkManager's connection profiles; the connection is its primary active
// connection when that is activated, else the first activated one that carries a default route
// (a bridge such as docker0 without one is never the Internet). What NetworkManager reports is
// kept and refreshed only after it signals a change, so the once-a-second poll costs no D-Bus
// round trip while nothing happens. NetworkManager restarted (an upgrade does that) leaves the
// links up: while it is away the connection stays as last seen for as long as its interface is up,
// and only an absence longer than AbsenceGraceSeconds is reported.
class NetworkManagerConnectionLayer final : public ConnectionLayer
{
    Q_OBJECT

public:
    // How long NetworkManager may be away before the connection counts as lost and it is reported.
    static constexpr int AbsenceGraceSeconds = 30;

    NetworkManagerConnectionLayer(const QDBusConnection& bus, const ConnectionOptions& options,
                                  const Clock& clock, QObject* parent = nullptr);

    QString backendName() const override;
    QStringList listEntries() override;
    bool isConnected() override;
    QString linkInstance() override;
    DialResult dialAccount(const QString& entryName) override;
    bool markMetered(bool metered, QString* problem) override;

protected:
    std::optional<CounterReading> readConnectionCounter(bool received) override;
    HangUpResult hangUpConnectionsNamed(const QString& entryName) override;

private slots:
    // Connected by name: QtDBus offers no other way for bus signals.
    void onPropertiesChanged(const QString& interface, const QVariantMap& changed,
                             const QStringList& invalidated);

private:
    // What NetworkManager last reported about the connection.
    struct Snapshot
    {
        bool connected = false;
        QString activePath;
        QString entryName;
        QString devicePath;
        QString interfaceName;
        // Whether sysfs shows the interface (it does not for one in another namespace).
        bool inSysfs = false;
    };

    // Follows NetworkManager's signals on `bus`.
    void watch(QDBusConnection bus);
    // The system bus's daemon went away (restarted): a connection to its successor, when it is up.
    void reconnectIfTheBusIsGone();
    bool refresh(QString* problem);
    // NetworkManager cannot be asked: whether the connection last seen still stands.
    bool isConnectedWhileAway(const QString& problem);
    std::optional<CounterReading> readDeviceStatistics(bool received);
    std::optional<QString> profilePathNamed(const QString& entryName, QString* problem) const;
    DialResult awaitActivation(const QString& activePath, const QString& entryName);

    NetworkManagerClient m_client;
    QDBusServiceWatcher* m_watcher = nullptr;
    ConnectionOptions m_options;
    SysfsNet m_sysfs;
    Snapshot m_snapshot;
    bool m_stale = true;
    // Monotonic time of the first failed refresh in a row; -1 while NetworkManager answers.
    qint64 m_awaySinceMs = -1;
    // The device whose statistics NetworkManager has been asked to refresh.
    QString m_statisticsDevice;
};

} // namespace taviro
