#pragma once

#include "net/ConnectionLayer.h"
#include "net/ConnectionOptions.h"
#include "net/NetworkManagerClient.h"
#include "net/SysfsNet.h"

#include <QDBusConnection>
#include <QVariantMap>

namespace taviro {

// The entries are NetworkManager's connection profiles; the connection is its primary active
// connection when that is activated, else the first activated one. What NetworkManager reports
// is kept and refreshed only after it signals a change, so the once-a-second poll costs no D-Bus
// round trip while nothing happens.
class NetworkManagerConnectionLayer final : public ConnectionLayer
{
    Q_OBJECT

public:
    NetworkManagerConnectionLayer(const QDBusConnection& bus, const ConnectionOptions& options,
                                  const Clock& clock, QObject* parent = nullptr);

    QString backendName() const override;
    QStringList listEntries() override;
    bool isConnected() override;
    DialResult dialAccount(const QString& entryName) override;

protected:
    std::optional<quint64> readConnectionCounter(bool received) override;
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
    };

    bool refresh(QString* problem);
    std::optional<QString> profilePathNamed(const QString& entryName, QString* problem) const;
    DialResult awaitActivation(const QString& activePath, const QString& entryName);

    NetworkManagerClient m_client;
    ConnectionOptions m_options;
    SysfsNet m_sysfs;
    Snapshot m_snapshot;
    bool m_stale = true;
};

} // namespace taviro
