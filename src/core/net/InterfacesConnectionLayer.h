#pragma once

#include "net/ConnectionLayer.h"
#include "net/ConnectionOptions.h"
#include "net/DefaultRoutes.h"
#include "net/SysfsNet.h"

namespace taviro {

// For systems without NetworkManager: the entries are the network interfaces, the connection is
// the interface that holds the default route and is up, and the configured commands dial and hang
// up. Polling reads a few small kernel files and starts no process.
class InterfacesConnectionLayer final : public ConnectionLayer
{
    Q_OBJECT

public:
    InterfacesConnectionLayer(const ConnectionOptions& options, const Clock& clock,
                              QObject* parent = nullptr);

    QString backendName() const override;
    QStringList listEntries() override;
    bool isConnected() override;
    QString linkInstance() override;
    DialResult dialAccount(const QString& entryName) override;

protected:
    std::optional<CounterReading> readConnectionCounter(bool received) override;
    HangUpResult hangUpConnectionsNamed(const QString& entryName) override;

private:
    std::optional<QString> firstUpInterface(const QStringList& candidates) const;

    ConnectionOptions m_options;
    SysfsNet m_sysfs;
    DefaultRoutes m_routes;
};

} // namespace taviro
