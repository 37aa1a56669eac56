/*
 * Implements the backend "auto" as a wrapper that forwards each call to one chosen backend it
 * owns. The constructor picks NetworkManager when networkManagerAbsence gives no reason against
 * it. Otherwise it picks the interfaces and watches the bus for NetworkManager's name. The polls
 * (listEntries, isConnected, dialAccount) first call moveToNetworkManagerIfItAnswers, which
 * replaces the backend once NetworkManager answers, unless a dial or hang-up counted by
 * CallUnderWay is still running. isConnected copies the chosen backend's view into this object's
 * own record, so the rest of the program reads active() and the byte counts from the wrapper, not
 * from the backend.
 */
#include "net/AutoConnectionLayer.h"

#include "net/ConnectionLayerFactory.h"
#include "net/InterfacesConnectionLayer.h"
#include "net/NetworkManagerClient.h"
#include "net/NetworkManagerConnectionLayer.h"

#include <QDBusServiceWatcher>
#include <QDebug>

namespace taviro {

namespace {

// Counts a call to the backend for as long as it runs.
class CallUnderWay
{
public:
    // Increments on construction and decrements on destruction, so an exception out of the call
    // also lowers the count. Copying is deleted so that one object stands for exactly one call.
    explicit CallUnderWay(int& count)
        : m_count(count)
    {
        ++m_count;
    }
    ~CallUnderWay() { --m_count; }
    CallUnderWay(const CallUnderWay&) = delete;
    CallUnderWay& operator=(const CallUnderWay&) = delete;

private:
    int& m_count;
};

} // namespace

AutoConnectionLayer::AutoConnectionLayer(const ConnectionOptions& options, const Clock& clock,
                                         QObject* parent)
    : ConnectionLayer(clock, parent)
    , m_options(options)
    , m_bus(busOf(options))
{
    // An empty text means NetworkManager answers. Otherwise the text is the reason, and it goes
    // into the log line.
    const QString absence = networkManagerAbsence(options);
    if (absence.isEmpty()) {
        use(std::make_unique<NetworkManagerConnectionLayer>(m_bus, options, clock),
            QStringLiteral("NetworkManager answers on the system bus"));
        return;
    }
    use(std::make_unique<InterfacesConnectionLayer>(options, clock),
        QStringLiteral("%1; the accounts are the network interfaces until NetworkManager starts")
            .arg(absence));
    // The watcher exists only when the bus is connected. Without a bus, NetworkManager's arrival
    // is never seen and the interfaces serve for the whole run.
    if (m_bus.isConnected()) {
        auto* watcher = new QDBusServiceWatcher(NetworkManagerClient::Service, m_bus,
                                                QDBusServiceWatcher::WatchForRegistration, this);
        connect(watcher, &QDBusServiceWatcher::serviceRegistered, this,
                [this] { m_networkManagerAppeared = true; });
    }
}

AutoConnectionLayer::~AutoConnectionLayer() = default;

// Taking ownership destroys any previous backend. detectionFailed is forwarded so that listeners
// of the wrapper hear it from every backend it uses.
void AutoConnectionLayer::use(std::unique_ptr<ConnectionLayer> backend, const QString& reason)
{
    qInfo().noquote() << QStringLiteral("Taviro: connection backend \"%1\" (auto): %2.")
                             .arg(backend->backendName(), reason);
    m_backend = std::move(backend);
    connect(m_backend.get(), &ConnectionLayer::detectionFailed, this, &ConnectionLayer::detectionFailed);
}

void AutoConnectionLayer::moveToNetworkManagerIfItAnswers()
{
    // Ticks run inside a dial or hang-up, and they reach this method; replacing the backend then
    // would destroy the object whose call is still on the stack.
    if (!m_networkManagerAppeared || m_callsUnderWay > 0) {
        return;
    }
    if (!m_networkManager) {
        // It takes its name before its objects are ready; until it answers, the interfaces still serve.
        if (!networkManagerAbsence(m_options).isEmpty()) {
            return;
        }
        // Built once, then kept across polls until the move succeeds, so each poll does not make a
        // new layer.
        m_networkManager = std::make_unique<NetworkManagerConnectionLayer>(m_bus, m_options, clock());
    }
    QString renamedFrom;
    if (active().isUp()) {
        // Moving before NetworkManager has taken the link over would end its session for nothing.
        if (!m_networkManager->isConnected()) {
            return;
        }
        // The same device under both backends counts as one connection. Example: entry "A" up on
        // eth0 while NetworkManager shows profile "B" on eth0 gives renamedFrom "A".
        if (m_networkManager->active().interfaceName == active().interfaceName) {
            renamedFrom = active().entryName;
        }
    }
    // Clearing the flag and deleting the watcher makes the move a one-time event.
    m_networkManagerAppeared = false;
    const auto watchers = findChildren<QDBusServiceWatcher*>(Qt::FindDirectChildrenOnly);
    qDeleteAll(watchers);
    use(std::move(m_networkManager),
        QStringLiteral("NetworkManager has started; its connection profiles are the accounts from now on"));
    m_renamedFrom = renamedFrom;
}

QString AutoConnectionLayer::backendName() const
{
    return m_backend->backendName();
}

QStringList AutoConnectionLayer::listEntries()
{
    moveToNetworkManagerIfItAnswers();
    return m_backend->listEntries();
}

bool AutoConnectionLayer::isConnected()
{
    moveToNetworkManagerIfItAnswers();
    // The connection is recorded here as well as in the backend, because callers read this
    // object's active() and counters.
    const bool connected = m_backend->isConnected();
    const ActiveConnection& seen = m_backend->active();
    if (connected) {
        recordConnected(seen.handle, seen.interfaceName, seen.entryName);
        if (!m_renamedFrom.isEmpty()) {
            recordRenamedFrom(m_renamedFrom);
        }
    } else {
        recordNotConnected();
    }
    // Cleared on every poll, so the rename is reported only on the first poll after the move.
    m_renamedFrom.clear();
    return connected;
}

QString AutoConnectionLayer::linkInstance()
{
    return m_backend->linkInstance();
}

DialResult AutoConnectionLayer::dialAccount(const QString& entryName)
{
    moveToNetworkManagerIfItAnswers();
    // Counted for its whole length, so a poll during the dial cannot swap m_backend out from under
    // it.
    const CallUnderWay call(m_callsUnderWay);
    const DialResult result = m_backend->dialAccount(entryName);
    if (result.ok) {
        // The backend keeps the dial's handle in its own record; it is copied into the wrapper's
        // record.
        recordDialHandle(m_backend->active().dialHandle);
    }
    return result;
}

std::optional<CounterReading> AutoConnectionLayer::readConnectionCounter(bool received)
{
    // The cast to the base class lets the friend declaration reach the backend's protected member.
    // The wrapper's own getBytesTransferred then keeps these readings continuous.
    return static_cast<ConnectionLayer&>(*m_backend).readConnectionCounter(received);
}

HangUpResult AutoConnectionLayer::hangUpConnectionsNamed(const QString& entryName)
{
    // The hang-up is counted too, since hangUpActiveConnection waits with ticks running after it
    // returns.
    const CallUnderWay call(m_callsUnderWay);
    return static_cast<ConnectionLayer&>(*m_backend).hangUpConnectionsNamed(entryName);
}

bool AutoConnectionLayer::markMetered(bool metered, QString* problem)
{
    return m_backend->markMetered(metered, problem);
}

} // namespace taviro
