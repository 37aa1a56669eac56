#pragma once

#include "net/ConnectionLayer.h"
#include "net/ConnectionOptions.h"

#include <QDBusConnection>

#include <memory>

namespace taviro {

// The backend "auto": NetworkManager when it answers on the bus, else the plain interfaces. At a
// boot NetworkManager may start after this program, so while the interfaces serve, its arrival
// is watched for and the program moves to it, whose profiles are then the accounts. A link that
// is up keeps its connection until NetworkManager shows one too (it takes running links over
// while it starts up); one on the same device is the same connection, renamed after its profile
// (ActiveConnection::renamedFrom). The choice and its reason are written to the log.
class AutoConnectionLayer final : public ConnectionLayer
{
    Q_OBJECT

public:
    AutoConnectionLayer(const ConnectionOptions& options, const Clock& clock, QObject* parent = nullptr);
    ~AutoConnectionLayer() override;

    QString backendName() const override;
    QStringList listEntries() override;
    bool isConnected() override;
    QString linkInstance() override;
    DialResult dialAccount(const QString& entryName) override;
    bool markMetered(bool metered, QString* problem) override;

protected:
    std::optional<CounterReading> readConnectionCounter(bool received) override;
    HangUpResult hangUpConnectionsNamed(const QString& entryName) override;

private:
    void use(std::unique_ptr<ConnectionLayer> backend, const QString& reason);
    void moveToNetworkManagerIfItAnswers();

    ConnectionOptions m_options;
    QDBusConnection m_bus;
    std::unique_ptr<ConnectionLayer> m_backend;
    // NetworkManager once it answers, until it shows the connection the interfaces see.
    std::unique_ptr<ConnectionLayer> m_networkManager;
    // The entry the connection had before the move, for the first poll after it.
    QString m_renamedFrom;
    // NetworkManager has taken its name on the bus since the interfaces were chosen.
    bool m_networkManagerAppeared = false;
    // A dial or hang-up of the backend is under way (events, and so ticks, run inside it): the
    // backend must not be replaced under it.
    int m_callsUnderWay = 0;
};

} // namespace taviro
