/*
 * Reports whether a NetworkManager connection is up by reading the manager, the active connection
 * and the device over D-Bus into a cached Snapshot, and dials or hangs up profiles by name.
 * PropertiesChanged signals and the service watcher only set m_stale. isConnected then calls
 * refresh to rebuild the snapshot, or, when refresh fails, falls back to isConnectedWhileAway,
 * which keeps the last snapshot for a grace period. Counters come from sysfs for the snapshot's
 * interface, else from NetworkManager's device statistics. dialAccount resolves a profile path,
 * requests activation and polls the new object's State until it succeeds, fails or times out.
 */
#include "net/NetworkManagerConnectionLayer.h"

#include "net/KernelName.h"
#include "net/NetworkManagerMetered.h"

#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QHash>

#include <algorithm>
#include <utility>

namespace taviro {

namespace {

// These are the State values that are told apart. Any other value, such as one still activating,
// keeps awaitActivation polling.
constexpr uint ActiveStateActivated = 2;
constexpr uint ActiveStateDeactivating = 3;
constexpr uint ActiveStateDeactivated = 4;
// Activation and deactivation may wait for the person to authorise them.
constexpr int RequestTimeoutMs = 120000;
const QString LoopbackType = QStringLiteral("loopback");
// As often as the connection is polled.
constexpr uint StatisticsRefreshMs = 1000;

// The properties whose change can change which connection is up, under what name, on what device.
bool concernsTheConnection(const QString& interface, const QStringList& names)
{
    // The table is keyed by D-Bus interface. A change on an interface absent from it never marks
    // the snapshot stale, whatever properties it names.
    static const QHash<QString, QStringList> watched = {
        {NetworkManagerClient::ManagerInterface,
         {QStringLiteral("PrimaryConnection"), QStringLiteral("ActiveConnections")}},
        {NetworkManagerClient::ActiveInterface,
         {QStringLiteral("State"), QStringLiteral("Id"), QStringLiteral("Devices"), QStringLiteral("Type"),
          QStringLiteral("Default"), QStringLiteral("Default6")}},
        {NetworkManagerClient::DeviceInterface, {QStringLiteral("IpInterface"), QStringLiteral("Interface")}},
    };
    const auto found = watched.constFind(interface);
    if (found == watched.constEnd()) {
        return false;
    }
    // True when at least one name is watched for that interface, so an empty list gives false. For
    // example, a DeviceInterface change naming only "State" is ignored, while one naming
    // "IpInterface" counts.
    return std::any_of(names.cbegin(), names.cend(),
                       [&](const QString& name) { return found->contains(name); });
}

} // namespace

NetworkManagerConnectionLayer::NetworkManagerConnectionLayer(const QDBusConnection& bus,
                                                             const ConnectionOptions& options,
                                                             const Clock& clock, QObject* parent)
    : ConnectionLayer(clock, parent)
    , m_client(bus)
    , m_options(options)
    , m_sysfs(options.sysfsNetRoot)
{
    // m_stale starts true, so the first isConnected refreshes even before any signal arrives.
    watch(bus);
}

void NetworkManagerConnectionLayer::watch(QDBusConnection bus)
{
    // The empty path subscribes to PropertiesChanged from every object path of the service:
    // manager, active connections and devices alike.
    bus.connect(NetworkManagerClient::Service, QString(), QStringLiteral("org.freedesktop.DBus.Properties"),
                QStringLiteral("PropertiesChanged"), this,
                SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
    // watch runs again after a reconnection, so the old watcher is deleted to leave exactly one,
    // bound to the current bus.
    delete m_watcher;
    m_watcher = new QDBusServiceWatcher(NetworkManagerClient::Service, bus,
                                        QDBusServiceWatcher::WatchForOwnerChange, this);
    // Any owner change, NetworkManager leaving or coming back, forces the next isConnected to
    // refresh.
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] { m_stale = true; });
}

void NetworkManagerConnectionLayer::reconnectIfTheBusIsGone()
{
    // A connection of the caller's own (tests) is theirs to make again.
    if (m_client.bus().isConnected() || !m_options.dbusConnectionName.isEmpty()) {
        return;
    }
    // Qt never reconnects a lost bus connection; a new one under a name of its own can.
    static int reconnections = 0;
    const QString name = QStringLiteral("taviro-system-bus-%1").arg(++reconnections);
    const QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SystemBus, name);
    if (!bus.isConnected()) {
        // A failed connectToBus still registers the name, so it is removed here, and the next poll
        // retries under a new name.
        QDBusConnection::disconnectFromBus(name);
        return;
    }
    // The statistics device is cleared so that the refresh rate is set again over the new bus
    // before statistics are read.
    m_client = NetworkManagerClient(bus);
    m_statisticsDevice.clear();
    watch(bus);
}

QString NetworkManagerConnectionLayer::backendName() const
{
    return QStringLiteral("networkmanager");
}

QStringList NetworkManagerConnectionLayer::listEntries()
{
    QDBusError error;
    // A failed profile read yields an empty list, with no error reported to the caller.
    const auto profiles = m_client.profiles(&error);
    QStringList entries;
    for (const NetworkManagerProfile& profile : profiles.value_or(QList<NetworkManagerProfile>())) {
        if (profile.type != LoopbackType && !profile.id.isEmpty()) {
            entries.append(profile.id);
        }
    }
    return entries;
}

bool NetworkManagerConnectionLayer::isConnected()
{
    // Only a signal, an owner change, a dial or a hang-up makes a refresh happen; otherwise the
    // cached snapshot answers without any D-Bus call.
    if (m_stale) {
        QString problem;
        if (!refresh(&problem)) {
            // The bus restarted is NetworkManager's restart seen from here: the same grace.
            reconnectIfTheBusIsGone();
            return isConnectedWhileAway(problem);
        }
        m_stale = false;
        // A successful refresh ends any absence, so a later failure starts a fresh grace period.
        m_awaySinceMs = -1;
    }
    recordDetectionSuccess();
    if (!m_snapshot.connected) {
        recordNotConnected();
        return false;
    }
    recordConnected(m_snapshot.activePath, m_snapshot.interfaceName, m_snapshot.entryName);
    return true;
}

QString NetworkManagerConnectionLayer::linkInstance()
{
    // The result is the active handle, a space, then sysfs's instance of the interface. That
    // second part is empty when sysfs cannot see the interface.
    if (!active().isUp()) {
        return {};
    }
    // Each activation is a new active-connection object; the kernel's link beneath it tells a device
    // that lost its carrier or was made again while the object stayed (or came back under its path).
    return active().handle + u' ' + m_sysfs.linkInstance(active().interfaceName).value_or(QString());
}

bool NetworkManagerConnectionLayer::isConnectedWhileAway(const QString& problem)
{
    const qint64 now = clock().monotonicMs();
    // Only the first failure in a row sets the start. With it at 100000 ms, polls up to 129999 ms
    // stay within the grace period, and the poll at 130000 ms reaches 30 × 1000 and reports a
    // detection failure.
    if (m_awaySinceMs < 0) {
        m_awaySinceMs = now;
    }
    // The kernel still tells whether the link is there and up, where it shows the link at all.
    const bool linkGone = m_snapshot.inSysfs && !m_sysfs.isUp(m_snapshot.interfaceName);
    // The grace check comes first, so once it has run out the result is a detection failure even
    // if the link is gone.
    if (now - m_awaySinceMs >= qint64(AbsenceGraceSeconds) * 1000) {
        m_snapshot = Snapshot();
        recordDetectionFailure(problem);
        return false;
    }
    if (!m_snapshot.connected || linkGone) {
        // The cleared snapshot makes every later poll during the same absence answer not
        // connected, even if the link comes back.
        m_snapshot = Snapshot();
        recordNotConnected();
        return false;
    }
    // Asked again at every poll, so its return is noticed even if its signals are missed.
    recordConnected(m_snapshot.activePath, m_snapshot.interfaceName, m_snapshot.entryName);
    return true;
}

bool NetworkManagerConnectionLayer::markMetered(bool metered, QString* problem)
{
    // The cached snapshot is used without a refresh. `problem` is written to, so it must not be
    // null.
    if (!m_snapshot.connected) {
        *problem = tr("No connection is up.");
        return false;
    }
    return NetworkManagerMetered::apply(m_client.bus(), m_snapshot.activePath, metered, problem);
}

DialResult NetworkManagerConnectionLayer::dialAccount(const QString& entryName)
{
    QString problem;
    const std::optional<QString> profile = profilePathNamed(entryName, &problem);
    if (!profile) {
        return DialResult::failure(problem);
    }
    // The device and specific-object arguments are "/", which leaves NetworkManager to choose
    // them.
    const QDBusMessage reply = m_client.request(QStringLiteral("ActivateConnection"),
                                                {QVariant::fromValue(QDBusObjectPath(*profile)),
                                                 QVariant::fromValue(QDBusObjectPath(QStringLiteral("/"))),
                                                 QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")))},
                                                RequestTimeoutMs);
    // The snapshot is marked stale whether or not the request was accepted.
    m_stale = true;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return DialResult::failure(QStringLiteral("NetworkManager did not connect \"%1\": %2")
                                       .arg(entryName, NetworkManagerClient::describe(QDBusError(reply))));
    }
    // The reply's first argument is the path of the new active connection, which is then polled.
    return awaitActivation(NetworkManagerClient::objectPath(reply.arguments().at(0)), entryName);
}

std::optional<CounterReading> NetworkManagerConnectionLayer::readConnectionCounter(bool received)
{
    // sysfs is read first; NetworkManager is asked over D-Bus only when sysfs gives nothing.
    if (const std::optional<CounterReading> reading = m_sysfs.reading(active().interfaceName, received)) {
        return reading;
    }
    // The device lives where sysfs cannot see it (another network namespace): ask NetworkManager.
    return readDeviceStatistics(received);
}

std::optional<CounterReading> NetworkManagerConnectionLayer::readDeviceStatistics(bool received)
{
    const QString device = m_snapshot.devicePath;
    // No reading is given without a device, or while NetworkManager is away (m_awaySinceMs set),
    // rather than making a call that would fail.
    if (device.isEmpty() || m_awaySinceMs >= 0) {
        return std::nullopt;
    }
    QDBusError error;
    // The refresh rate is set once per device and again after a switch. A failed set leaves
    // m_statisticsDevice unchanged, so the next read retries it.
    if (m_statisticsDevice != device) {
        // NetworkManager updates a device's statistics only while someone has set a refresh rate.
        if (!m_client.setProperty(device, NetworkManagerClient::StatisticsInterface,
                                  QStringLiteral("RefreshRateMs"), QVariant::fromValue(StatisticsRefreshMs),
                                  &error)) {
            return std::nullopt;
        }
        m_statisticsDevice = device;
    }
    const std::optional<QVariant> value =
        m_client.property(device, NetworkManagerClient::StatisticsInterface,
                          received ? QStringLiteral("RxBytes") : QStringLiteral("TxBytes"), &error);
    if (!value) {
        return std::nullopt;
    }
    bool ok = false;
    const quint64 counter = value->toULongLong(&ok);
    // A value that does not convert to an unsigned 64-bit number gives no reading.
    if (!ok) {
        return std::nullopt;
    }
    return CounterReading{counter, {device, 0}};
}

HangUpResult NetworkManagerConnectionLayer::hangUpConnectionsNamed(const QString& entryName)
{
    QDBusError error;
    const std::optional<QStringList> actives = m_client.activeConnections(&error);
    if (!actives) {
        return HangUpResult::failure(NetworkManagerClient::describe(error));
    }
    QStringList refusals;
    for (const QString& path : *actives) {
        const std::optional<QVariant> id =
            m_client.property(path, NetworkManagerClient::ActiveInterface, QStringLiteral("Id"), &error);
        // An active connection whose Id cannot be read, having gone meanwhile, is skipped. The Id
        // is trimmed but entryName is not.
        if (!id || id->toString().trimmed() != entryName) {
            continue;
        }
        const QDBusMessage reply =
            m_client.request(QStringLiteral("DeactivateConnection"),
                             {QVariant::fromValue(QDBusObjectPath(path))}, RequestTimeoutMs);
        // A refusal is collected and the loop goes on, so every matching connection is tried, and
        // all the refusals are joined into one message.
        if (reply.type() != QDBusMessage::ReplyMessage) {
            refusals.append(NetworkManagerClient::describe(QDBusError(reply)));
        }
    }
    // The snapshot is marked stale even after a partial failure, because some connections may have
    // gone down.
    m_stale = true;
    if (!refusals.isEmpty()) {
        return HangUpResult::failure(QStringLiteral("NetworkManager did not disconnect \"%1\": %2")
                                         .arg(entryName, refusals.join(u' ')));
    }
    return HangUpResult::success();
}

void NetworkManagerConnectionLayer::onPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                                        const QStringList& invalidated)
{
    // A property that is only invalidated, not sent with its value, counts the same as one that
    // changed.
    if (concernsTheConnection(interface, changed.keys()) || concernsTheConnection(interface, invalidated)) {
        m_stale = true;
    }
}

bool NetworkManagerConnectionLayer::refresh(QString* problem)
{
    QDBusError error;
    const std::optional<QVariantMap> manager = m_client.properties(
        NetworkManagerClient::ManagerPath, NetworkManagerClient::ManagerInterface, &error);
    if (!manager) {
        *problem = NetworkManagerClient::describe(error);
        return false;
    }
    // The primary connection first, then the others in NetworkManager's order.
    QStringList candidates =
        NetworkManagerClient::objectPaths(manager->value(QStringLiteral("ActiveConnections")));
    const QString primary =
        NetworkManagerClient::objectPath(manager->value(QStringLiteral("PrimaryConnection")));
    // "/" means there is no primary connection. For example, ActiveConnections [A, B, C] with
    // primary B becomes [B, A, C].
    if (!primary.isEmpty() && primary != u"/") {
        candidates.removeAll(primary);
        candidates.prepend(primary);
    }

    Snapshot snapshot;
    // Only the first candidate can be the primary, and std::exchange clears the flag after it is
    // read.
    bool isPrimary = !primary.isEmpty() && primary != u"/";
    for (const QString& path : std::as_const(candidates)) {
        const bool candidateIsPrimary = std::exchange(isPrimary, false);
        const std::optional<QVariantMap> active =
            m_client.properties(path, NetworkManagerClient::ActiveInterface, &error);
        if (!active) {
            // A service-level error aborts the refresh and keeps the old snapshot; any other error
            // means only this path has vanished.
            if (NetworkManagerClient::isServiceProblem(error)) {
                *problem = NetworkManagerClient::describe(error);
                return false;
            }
            continue; // gone since the list was read
        }
        if (active->value(QStringLiteral("State")).toUInt() != ActiveStateActivated ||
            active->value(QStringLiteral("Type")).toString() == LoopbackType) {
            continue;
        }
        // Bridges and other local links are activated too, but lead nowhere without a default route.
        if (!candidateIsPrimary && !active->value(QStringLiteral("Default")).toBool() &&
            !active->value(QStringLiteral("Default6")).toBool()) {
            continue;
        }
        snapshot.connected = true;
        snapshot.activePath = path;
        snapshot.entryName = active->value(QStringLiteral("Id")).toString();
        snapshot.devicePath =
            NetworkManagerClient::objectPaths(active->value(QStringLiteral("Devices"))).value(0);
        break;
    }
    if (!snapshot.devicePath.isEmpty()) {
        const std::optional<QVariantMap> device =
            m_client.properties(snapshot.devicePath, NetworkManagerClient::DeviceInterface, &error);
        // If the device cannot be read, the connection still counts as up, with an empty interface
        // name and inSysfs false.
        if (device) {
            // A modem's Interface is its serial port; the traffic flows through its IpInterface.
            snapshot.interfaceName = device->value(QStringLiteral("IpInterface")).toString();
            if (snapshot.interfaceName.isEmpty()) {
                snapshot.interfaceName = device->value(QStringLiteral("Interface")).toString();
            }
            // In the form the kernel's names take everywhere else.
            snapshot.interfaceName = KernelName::fromKernel(snapshot.interfaceName.toUtf8());
            snapshot.inSysfs = m_sysfs.ifindex(snapshot.interfaceName).has_value();
        }
    }
    // Restarted, NetworkManager answers before it has taken over the links that stayed up.
    if (!snapshot.connected && m_snapshot.connected && manager->value(QStringLiteral("Startup")).toBool()) {
        *problem = QStringLiteral("NetworkManager is starting.");
        return false;
    }
    // The snapshot is replaced whole, so fields from an earlier connection never linger.
    m_snapshot = snapshot;
    return true;
}

std::optional<QString> NetworkManagerConnectionLayer::profilePathNamed(const QString& entryName,
                                                                       QString* problem) const
{
    QDBusError error;
    const auto profiles = m_client.profiles(&error);
    if (!profiles) {
        *problem = NetworkManagerClient::describe(error);
        return std::nullopt;
    }
    for (const NetworkManagerProfile& profile : *profiles) {
        // Both sides are trimmed, so " Home " matches "Home", and the first match wins among
        // duplicate names.
        if (profile.id.trimmed() == entryName.trimmed()) {
            return profile.path;
        }
    }
    *problem = QStringLiteral("NetworkManager has no connection named \"%1\".").arg(entryName);
    return std::nullopt;
}

DialResult NetworkManagerConnectionLayer::awaitActivation(const QString& activePath, const QString& entryName)
{
    // For example, a dialTimeoutSeconds of 60 puts the deadline 60000 ms after the start.
    const qint64 deadline = clock().monotonicMs() + qint64(m_options.dialTimeoutSeconds) * 1000;
    for (;;) {
        QDBusError error;
        const std::optional<QVariant> value = m_client.property(
            activePath, NetworkManagerClient::ActiveInterface, QStringLiteral("State"), &error);
        if (!value && NetworkManagerClient::isServiceProblem(error)) {
            return DialResult::failure(QStringLiteral("NetworkManager did not connect \"%1\": %2")
                                           .arg(entryName, NetworkManagerClient::describe(error)));
        }
        // An activation that failed is soon removed altogether.
        const uint activeState = value ? value->toUInt() : ActiveStateDeactivated;
        if (activeState == ActiveStateActivated) {
            recordDialHandle(activePath);
            return DialResult::success();
        }
        if (activeState == ActiveStateDeactivating || activeState == ActiveStateDeactivated) {
            return DialResult::failure(
                QStringLiteral("NetworkManager could not connect \"%1\".").arg(entryName));
        }
        if (clock().monotonicMs() >= deadline) {
            return DialResult::failure(QStringLiteral("\"%1\" was still connecting after %2 seconds.")
                                           .arg(entryName)
                                           .arg(m_options.dialTimeoutSeconds));
        }
        // Polls every quarter second through the base class's waitSeconds until one of the returns
        // above is reached.
        waitSeconds(0.25);
    }
}

} // namespace taviro
