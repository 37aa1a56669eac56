/*
 * Tests NetworkManagerConnectionLayer against NetworkManagerMock on a private bus. It covers
 * profiles listed as entries, which connection counts as online, and byte counters read from a
 * temporary sysfs tree or from device statistics. It also covers dialling and hanging up,
 * NetworkManager stopping and restarting, and the factory's "auto" choice between this backend and
 * the interfaces one. init() starts a fresh mock and builds a layer on its bus with sysfs pointed
 * at m_sysfs and a 20-second dial timeout; cleanup() destroys the layer before the mock. Waits
 * inside dial and hang-up advance MockClock through MockClockDriver, whose onStep callbacks let a
 * test change an activation at a chosen simulated time.
 */
#include "MockClock.h"
#include "MockClockDriver.h"
#include "NetworkManagerMock.h"
#include "net/ConnectionLayerFactory.h"
#include "net/NetworkManagerConnectionLayer.h"

#include <QDBusObjectPath>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace taviro;

namespace {

constexpr uint Activating = 1;
constexpr uint Activated = 2;
// Activation states handed to the mock; each test sets or moves a connection through them.
constexpr uint Deactivated = 4;

const QString HomeIsp = QStringLiteral("Home ISP");
// The apostrophe matters: the account derived from this entry is expected without it, as "Bobs
// Mobile".
const QString BobsMobile = QStringLiteral("Bob's Mobile");
const QString OfficeLan = QStringLiteral("Office LAN");

// Python for the stand-in's ActivateConnection: the activation starts on the Wi-Fi device and
// stays "activating" until the test moves it on.
const QString ActivateSlowly = QStringLiteral(
    "ret = dbus.ObjectPath(self.AddActiveConnection(['/org/freedesktop/NetworkManager/Devices/wlan0'], "
    "args[0], '/', "
    "'dialled', dbus.UInt32(1)))");
// Raises a D-Bus error carrying a PermissionDenied name and a message; the tests expect the
// message to reach the result text.
const QString RefuseWithPermissionDenied =
    QStringLiteral("raise dbus.exceptions.DBusException('Not authorized to control networking.', "
                   "name='org.freedesktop.NetworkManager.PermissionDenied')");

} // namespace

// The NetworkManager backend against python3-dbusmock's NetworkManager on a private bus.
class TestNetworkManagerBackend : public QObject
{
    Q_OBJECT

private:
    // Filled once in initTestCase, so every test skips with the same reason when the mock cannot
    // run.
    QString m_unavailable;
    std::unique_ptr<NetworkManagerMock> m_mock;
    // Lives as long as the test object, not one test, so counter files written by one test remain
    // for later tests; each test therefore writes the interfaces it reads.
    QTemporaryDir m_sysfs;
    // Reset in init so every test starts its simulated time at zero.
    MockClock m_clock;
    // Rebuilt in init; some tests change it afterwards before creating their own layer through the
    // factory.
    ConnectionOptions m_options;
    std::unique_ptr<NetworkManagerConnectionLayer> m_layer;

    // The kernel's files of an interface that is up, as sysfs shows them.
    void writeSysfsCounters(const QString& interfaceName, quint64 rx, quint64 tx, quint64 ifindex = 7)
    {
        // Layout is <root>/<interface>/statistics/{rx_bytes,tx_bytes} plus ifindex and operstate,
        // each value newline-terminated as the kernel writes them.
        const QString statistics = m_sysfs.filePath(interfaceName + QStringLiteral("/statistics"));
        QVERIFY(QDir().mkpath(statistics));
        for (const auto& [name, value] :
             {std::pair{QStringLiteral("statistics/rx_bytes"), QByteArray::number(rx)},
              {QStringLiteral("statistics/tx_bytes"), QByteArray::number(tx)},
              {QStringLiteral("ifindex"), QByteArray::number(ifindex)},
              {QStringLiteral("operstate"), QByteArray("up")}}) {
            QFile file(m_sysfs.filePath(interfaceName + u'/' + name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(value + '\n');
        }
    }

    // A further connection on a device of its own, activated; `hasDefaultRoute` as NetworkManager
    // says of it.
    QString addActivated(const QString& interfaceName, const QString& entry, const QString& type,
                         bool hasDefaultRoute)
    {
        // Always an ethernet-type device, whatever `type` says; only the profile carries the type.
        const QString device = m_mock->addEthernetDevice(interfaceName, interfaceName);
        const QString profile = m_mock->addProfile(entry, type);
        const QString active = m_mock->addActiveConnection({device}, profile, interfaceName, Activated);
        // Sets the Default property only; the connection is not made primary, so only the route
        // flag can make it count.
        m_mock->setProperty(active, NetworkManagerMock::ActiveInterface, QStringLiteral("Default"),
                            hasDefaultRoute);
        return active;
    }

    // A Wi-Fi device carrying the profile `entry` as NetworkManager's primary connection.
    QString connectOverWiFi(const QString& entry, uint activeState = Activated)
    {
        // The device is always wlan0, so calling this after a restart adds a second wlan0 device
        // under a new path.
        const QString device = m_mock->addWiFiDevice(QStringLiteral("wlan0"), QStringLiteral("wlan0"));
        const QString profile = m_mock->addProfile(entry, QStringLiteral("802-11-wireless"));
        const QString active =
            m_mock->addActiveConnection({device}, profile, QStringLiteral("wifi"), activeState);
        // Becomes primary even when `activeState` is not Activated, which lets tests start from a
        // primary that is not yet up.
        m_mock->setPrimaryConnection(active);
        return active;
    }

private slots:
    void initTestCase() { m_unavailable = NetworkManagerMock::unavailableReason(); }

    void init()
    {
        if (!m_unavailable.isEmpty()) {
            QSKIP(qPrintable(m_unavailable));
        }
        m_mock = std::make_unique<NetworkManagerMock>();
        QString problem;
        QVERIFY2(m_mock->start(&problem), qPrintable(problem));
        m_clock = MockClock();
        m_options = ConnectionOptions();
        m_options.dbusConnectionName = m_mock->connectionName();
        m_options.sysfsNetRoot = m_sysfs.path();
        m_options.dialTimeoutSeconds = 20;
        m_layer = std::make_unique<NetworkManagerConnectionLayer>(m_mock->bus(), m_options, m_clock);
    }

    void cleanup()
    {
        m_layer.reset();
        m_mock.reset();
    }

    void profilesAreTheEntries()
    {
        m_mock->addProfile(HomeIsp, QStringLiteral("802-3-ethernet"));
        m_mock->addProfile(BobsMobile, QStringLiteral("gsm"));
        m_mock->addProfile(QStringLiteral("lo"), QStringLiteral("loopback"));
        // The loopback profile is left out, and the others keep the order they were added in.
        QCOMPARE(m_layer->listEntries(), (QStringList{HomeIsp, BobsMobile}));

        // No connection at all.
        QVERIFY(!m_layer->isConnected());
        // With nothing connected, active() is empty rather than stale.
        QVERIFY(m_layer->active().handle.isEmpty());
        QVERIFY(m_layer->active().entryName.isEmpty());
    }

    void thePrimaryActivatedConnectionIsDetected()
    {
        const QString active = connectOverWiFi(BobsMobile);
        QVERIFY(m_layer->isConnected());
        QCOMPARE(m_layer->active().handle, active);
        QCOMPARE(m_layer->active().interfaceName, QStringLiteral("wlan0"));
        QCOMPARE(m_layer->active().entryName, BobsMobile);
        // The account is derived from the entry name with the apostrophe dropped.
        QCOMPARE(m_layer->active().account, QStringLiteral("Bobs Mobile"));
    }

    void aConnectionStillActivatingIsNotConnected()
    {
        const QString active = connectOverWiFi(HomeIsp, Activating);
        // Activating is not connected: only Activated counts.
        QVERIFY(!m_layer->isConnected());
        QVERIFY(m_layer->active().handle.isEmpty());

        m_mock->setActiveState(active, Activated);
        QVERIFY(m_layer->isConnected());
        QCOMPARE(m_layer->active().entryName, HomeIsp);

        m_mock->setActiveState(active, Deactivated);
        QVERIFY(!m_layer->isConnected());
        QVERIFY(m_layer->active().handle.isEmpty());
        // After deactivation the handle is cleared but the entry name stays, so the last session
        // can still be named.
        QCOMPARE(m_layer->active().entryName, HomeIsp);
    }

    void withoutAnActivatedPrimaryTheFirstActivatedConnectionCounts()
    {
        const QString ethernet = m_mock->addEthernetDevice(QStringLiteral("eth0"), QStringLiteral("eth0"));
        const QString wifi = m_mock->addWiFiDevice(QStringLiteral("wlan0"), QStringLiteral("wlan0"));
        const QString loopback = m_mock->addProfile(QStringLiteral("lo"), QStringLiteral("loopback"));
        const QString office = m_mock->addProfile(OfficeLan, QStringLiteral("802-3-ethernet"));
        const QString home = m_mock->addProfile(HomeIsp, QStringLiteral("802-11-wireless"));
        // The loopback connection is activated and listed first, yet it is expected not to count.
        m_mock->addActiveConnection({}, loopback, QStringLiteral("lo"), Activated);
        const QString officeActive =
            m_mock->addActiveConnection({ethernet}, office, QStringLiteral("office"), Activating);
        const QString homeActive =
            m_mock->addActiveConnection({wifi}, home, QStringLiteral("home"), Activated);
        // The primary is only activating, so the Wi-Fi, the first activated connection other than
        // loopback, is expected to win.
        m_mock->setPrimaryConnection(officeActive);

        QVERIFY(m_layer->isConnected());
        QCOMPARE(m_layer->active().handle, homeActive);
        QCOMPARE(m_layer->active().entryName, HomeIsp);

        // Once the primary itself is activated it takes precedence over the Wi-Fi.
        m_mock->setActiveState(officeActive, Activated);
        QVERIFY(m_layer->isConnected());
        QCOMPARE(m_layer->active().entryName, OfficeLan);
        // An ethernet device has no IpInterface of its own until configured; its Interface serves.
        QCOMPARE(m_layer->active().interfaceName, QStringLiteral("eth0"));
    }

    void detectionServesFromWhatNetworkManagerLastSignalled()
    {
        const QString active = connectOverWiFi(HomeIsp);
        QVERIFY(m_layer->isConnected());
        // Until NetworkManager signals a change, the poll does not ask it again.
        m_mock->setActiveStateQuietly(active, Deactivated);
        QVERIFY(m_layer->isConnected());
        m_mock->setActiveState(active, Deactivated);
        QVERIFY(!m_layer->isConnected());
    }

    void countersComeFromSysfs()
    {
        connectOverWiFi(HomeIsp);
        // Counters are read from wlan0's files under the temporary sysfs root.
        writeSysfsCounters(QStringLiteral("wlan0"), 5000, 700);
        QVERIFY(m_layer->isConnected());
        QCOMPARE(m_layer->getBytesTransferred(true), 5000u);
        QCOMPARE(m_layer->getBytesTransferred(false), 700u);
    }

    void countersComeFromDeviceStatisticsWhenSysfsLacksTheDevice()
    {
        const QString device = m_mock->addEthernetDevice(QStringLiteral("eth1"), QStringLiteral("eth1"));
        // eth1 has no files under the sysfs root, so the numbers must come from the device's
        // Statistics; 123456789012 exceeds 32 bits, which exercises the full 64-bit path.
        m_mock->addStatistics(device, 123456789012u, 42u);
        const QString profile = m_mock->addProfile(OfficeLan, QStringLiteral("802-3-ethernet"));
        m_mock->setPrimaryConnection(
            m_mock->addActiveConnection({device}, profile, QStringLiteral("eth"), Activated));

        QVERIFY(m_layer->isConnected());
        QCOMPARE(m_layer->getBytesTransferred(true), 123456789012u);
        QCOMPARE(m_layer->getBytesTransferred(false), 42u);
        QVERIFY(m_layer->active().countersKnown);
        // Without a refresh rate NetworkManager never updates the statistics.
        QCOMPARE(
            m_mock->property(device, NetworkManagerMock::StatisticsInterface, QStringLiteral("RefreshRateMs"))
                .toUInt(),
            1000u);

        // Once the connection is gone the last values stay.
        m_mock->setPrimaryConnection(QStringLiteral("/"));
        // The connection is ended through the handle the layer reported, after the primary has
        // been cleared to "/".
        m_mock->setActiveState(m_layer->active().handle, Deactivated);
        QVERIFY(!m_layer->isConnected());
        QCOMPARE(m_layer->getBytesTransferred(true), 123456789012u);
        QCOMPARE(m_layer->getBytesTransferred(false), 42u);
    }

    void dialAndHangUpByName()
    {
        m_mock->addWiFiDevice(QStringLiteral("wlan0"), QStringLiteral("wlan0"));
        m_mock->addProfile(HomeIsp, QStringLiteral("802-11-wireless"));
        const QString profile = m_mock->addProfile(BobsMobile, QStringLiteral("gsm"));

        // Dialling by entry name activates the matching profile, and the resulting active
        // connection becomes dialHandle.
        const DialResult dialled = m_layer->dialAccount(BobsMobile);
        QVERIFY2(dialled.ok, qPrintable(dialled.message));
        QCOMPARE(m_mock->activeConnections(), QStringList{m_layer->active().dialHandle});
        // The activation must belong to the gsm profile named, not the Wi-Fi profile added first.
        QCOMPARE(m_mock
                     ->property(m_layer->active().dialHandle, NetworkManagerMock::ActiveInterface,
                                QStringLiteral("Connection"))
                     .value<QDBusObjectPath>()
                     .path(),
                 profile);
        QVERIFY(m_layer->isConnected());
        QCOMPARE(m_layer->active().entryName, BobsMobile);

        // The driver advances the clock while the hang-up waits; at least 3000 ms of simulated
        // time pass before it returns.
        MockClockDriver driver(m_clock);
        driver.start();
        const HangUpResult hungUp = m_layer->hangUpActiveConnection();
        QVERIFY2(hungUp.ok, qPrintable(hungUp.message));
        QVERIFY(m_mock->activeConnections().isEmpty());
        QVERIFY(m_clock.monotonicMs() >= 3000);
        QVERIFY(!m_layer->isConnected());
    }

    void dialWaitsWhileTheConnectionActivates()
    {
        // The Wi-Fi profile exists and is primary but deactivated, so the dial must start a new
        // activation.
        connectOverWiFi(HomeIsp, Deactivated);
        m_mock->replaceManagerMethod(QStringLiteral("ActivateConnection"), QStringLiteral("ooo"),
                                     QStringLiteral("o"), ActivateSlowly);
        MockClockDriver driver(m_clock);
        driver.start();
        bool stillActivating = false;
        bool activated = false;
        driver.onStep([&] {
            const QStringList actives = m_mock->activeConnections();
            // Two active connections means the dial's slow activation exists next to the
            // deactivated one; at 5000 ms the callback records whether the layer still saw the
            // dial as unfinished, then completes it once.
            if (!activated && m_clock.monotonicMs() >= 5000 && actives.size() == 2) {
                stillActivating = !m_layer->isConnected() || m_layer->active().handle != actives.last();
                m_mock->setActiveState(actives.last(), Activated);
                activated = true;
            }
        });

        const DialResult result = m_layer->dialAccount(HomeIsp);
        QVERIFY2(result.ok, qPrintable(result.message));
        QVERIFY(stillActivating);
        QVERIFY(m_clock.monotonicMs() >= 5000);
        QVERIFY(m_layer->isConnected());
        // After waiting, the connection the layer reports is the one the dial started.
        QCOMPARE(m_layer->active().handle, m_layer->active().dialHandle);
    }

    void dialFailuresAreReported_data()
    {
        QTest::addColumn<QString>("activation"); // Python replacing ActivateConnection; empty keeps it
        QTest::addColumn<uint>("laterState");    // what the activation becomes after 3 seconds; 0 for nothing
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("explanation");

        // The refusal's own text is expected in the result.
        QTest::newRow("refused") << RefuseWithPermissionDenied << 0u << HomeIsp
                                 << QStringLiteral("Not authorized to control networking.");
        // The activation starts, then turns Deactivated at 3 s, and the dial reports failure.
        QTest::newRow("activation failed")
            << ActivateSlowly << Deactivated << HomeIsp << QStringLiteral("could not connect");
        // The activation stays Activating past dialTimeoutSeconds (20), so the dial gives up with
        // that count in its message.
        QTest::newRow("never finishes")
            << ActivateSlowly << 0u << HomeIsp << QStringLiteral("still connecting after 20 seconds");
        // The normal ActivateConnection is kept, and the dial fails before activating because no
        // profile has that name.
        QTest::newRow("no such profile") << QString() << 0u << QStringLiteral("Nowhere")
                                         << QStringLiteral("no connection named \"Nowhere\"");
    }

    void dialFailuresAreReported()
    {
        QFETCH(QString, activation);
        QFETCH(uint, laterState);
        QFETCH(QString, entry);
        QFETCH(QString, explanation);
        m_mock->addWiFiDevice(QStringLiteral("wlan0"), QStringLiteral("wlan0"));
        m_mock->addProfile(HomeIsp, QStringLiteral("802-11-wireless"));
        if (!activation.isEmpty()) {
            m_mock->replaceManagerMethod(QStringLiteral("ActivateConnection"), QStringLiteral("ooo"),
                                         QStringLiteral("o"), activation);
        }
        MockClockDriver driver(m_clock);
        driver.start();
        bool changed = false;
        driver.onStep([&] {
            // Does nothing for rows with laterState 0, before 3000 ms of simulated time, or after
            // it has acted once.
            if (changed || laterState == 0 || m_clock.monotonicMs() < 3000) {
                return;
            }
            const QStringList actives = m_mock->activeConnections();
            if (!actives.isEmpty()) {
                m_mock->setActiveState(actives.first(), laterState);
                changed = true;
            }
        });

        const DialResult result = m_layer->dialAccount(entry);
        QVERIFY(!result.ok);
        QVERIFY2(result.message.contains(explanation), qPrintable(result.message));
        // A failed dial leaves no dial handle behind.
        QVERIFY(m_layer->active().dialHandle.isEmpty());
        QVERIFY(!m_layer->isConnected());
    }

    void hangUpEndsEveryConnectionOfTheEntryOnly()
    {
        const QString ethernet = m_mock->addEthernetDevice(QStringLiteral("eth0"), QStringLiteral("eth0"));
        const QString modem1 = m_mock->addEthernetDevice(QStringLiteral("wwan0"), QStringLiteral("wwan0"));
        const QString modem2 = m_mock->addEthernetDevice(QStringLiteral("wwan1"), QStringLiteral("wwan1"));
        const QString office = m_mock->addProfile(OfficeLan, QStringLiteral("802-3-ethernet"));
        const QString mobile = m_mock->addProfile(BobsMobile, QStringLiteral("gsm"));
        const QString officeActive =
            m_mock->addActiveConnection({ethernet}, office, QStringLiteral("office"), Activated);
        // Two activations of the same gsm profile on two modem devices; both belong to the entry
        // being hung up.
        m_mock->addActiveConnection({modem1}, mobile, QStringLiteral("mobile1"), Activated);
        m_mock->addActiveConnection({modem2}, mobile, QStringLiteral("mobile2"), Activated);
        m_mock->setPrimaryConnection(officeActive);
        QVERIFY(m_layer->isConnected());

        MockClockDriver driver(m_clock);
        driver.start();
        const HangUpResult result = m_layer->hangUpActiveConnection(BobsMobile);
        QVERIFY2(result.ok, qPrintable(result.message));
        // Only the named entry's connections end; the office connection, which is primary, stays.
        QCOMPARE(m_mock->activeConnections(), QStringList{officeActive});
        QVERIFY(m_clock.monotonicMs() >= 3000);
        QVERIFY(m_layer->isConnected());
        QCOMPARE(m_layer->active().entryName, OfficeLan);
    }

    void aRefusedHangUpFailsAtOnce()
    {
        connectOverWiFi(HomeIsp);
        QVERIFY(m_layer->isConnected());
        // Deactivation is refused for every caller from here on.
        m_mock->replaceManagerMethod(QStringLiteral("DeactivateConnection"), QStringLiteral("o"), QString(),
                                     RefuseWithPermissionDenied);
        MockClockDriver driver(m_clock);
        driver.start();
        const HangUpResult result = m_layer->hangUpActiveConnection();
        QVERIFY(!result.ok);
        QVERIFY2(result.message.contains(QStringLiteral("Not authorized")), qPrintable(result.message));
        // No wait was measured: the refusal ended the hang-up at once.
        QCOMPARE(m_clock.monotonicMs(), 0);
        QVERIFY(m_layer->isConnected());
    }

    void withoutNetworkManagerEverythingFailsClearly()
    {
        // Stopping NetworkManager leaves the bus up but its service absent.
        m_mock->stopNetworkManager();
        QSignalSpy failures(m_layer.get(), &ConnectionLayer::detectionFailed);
        // A restart takes a few seconds; only an absence that lasts is reported, and then once.
        for (int tick = 0; tick < 3; ++tick) {
            QVERIFY(!m_layer->isConnected());
            m_clock.advanceSeconds(1);
        }
        // Three seconds of absence fall inside the grace period and raise nothing.
        QCOMPARE(failures.size(), 0);
        // After the grace period has passed, exactly one detectionFailed follows across the next
        // three ticks, carrying the generic message and the reason.
        m_clock.advanceSeconds(NetworkManagerConnectionLayer::AbsenceGraceSeconds);
        for (int tick = 0; tick < 3; ++tick) {
            QVERIFY(!m_layer->isConnected());
            m_clock.advanceSeconds(1);
        }
        QCOMPARE(failures.size(), 1);
        QCOMPARE(failures.first().at(0).toString(), ConnectionLayer::detectionErrorMessage());
        QCOMPARE(failures.first().at(1).toString(), QStringLiteral("NetworkManager is not running."));
        // Without NetworkManager the layer lists no entries.
        QVERIFY(m_layer->listEntries().isEmpty());

        const DialResult dialled = m_layer->dialAccount(HomeIsp);
        QVERIFY(!dialled.ok);
        QVERIFY2(dialled.message.contains(QStringLiteral("not running")), qPrintable(dialled.message));
        const qint64 beforeHangUp = m_clock.monotonicMs();
        const HangUpResult hungUp = m_layer->hangUpActiveConnection();
        QVERIFY(!hungUp.ok);
        // The hang-up fails without any simulated time passing.
        QCOMPARE(m_clock.monotonicMs(), beforeHangUp);
    }

    // docker0 or virbr0 are activated connections too; with PrimaryConnection "/" nothing leads to
    // the Internet, and a bridge must neither be online nor lend its name to a session.
    void bridgesWithoutADefaultRouteAreNeverOnline()
    {
        const QString bridge = addActivated(QStringLiteral("docker0"), QStringLiteral("docker0"),
                                            QStringLiteral("bridge"), false);
        // Counters for the bridge exist, so a layer that picked it would see bytes; ifindex 3
        // differs from the Wi-Fi's 4.
        writeSysfsCounters(QStringLiteral("docker0"), 900, 900, 3);
        QVERIFY(!m_layer->isConnected());
        QVERIFY(m_layer->active().entryName.isEmpty());

        const QString wifi = connectOverWiFi(HomeIsp);
        writeSysfsCounters(QStringLiteral("wlan0"), 5000, 700, 4);
        QVERIFY(m_layer->isConnected());
        QCOMPARE(m_layer->active().entryName, HomeIsp);
        QCOMPARE(m_layer->getBytesTransferred(true), 5000u);

        // The Wi-Fi drops; the bridge stays activated.
        m_mock->setPrimaryConnection(QStringLiteral("/"));
        m_mock->setActiveState(wifi, Deactivated);
        QVERIFY(!m_layer->isConnected());
        // After the drop, the bridge is still not chosen; the entry name and counters keep the
        // Wi-Fi's last values.
        QCOMPARE(m_layer->active().entryName, HomeIsp);
        QCOMPARE(m_layer->getBytesTransferred(true), 5000u);

        // A connection that is not the primary one but carries a default route (IPv6 only) counts.
        const QString mobile =
            addActivated(QStringLiteral("wwan0"), BobsMobile, QStringLiteral("gsm"), false);
        // Only the IPv6 default-route flag is set, and that alone makes the mobile connection
        // count.
        m_mock->setProperty(mobile, NetworkManagerMock::ActiveInterface, QStringLiteral("Default6"), true);
        QVERIFY(m_layer->isConnected());
        QCOMPARE(m_layer->active().entryName, BobsMobile);
        QCOMPARE(m_layer->active().handle, mobile);
        Q_UNUSED(bridge);
    }

    // A package upgrade restarts NetworkManager while the links stay up: the session goes on and
    // every byte the kernel counts meanwhile is counted.
    void aNetworkManagerRestartKeepsTheConnectionAndItsBytes()
    {
        connectOverWiFi(HomeIsp);
        // The starting counters: 100000 bytes received and 20000 sent.
        writeSysfsCounters(QStringLiteral("wlan0"), 100000, 20000);
        QSignalSpy failures(m_layer.get(), &ConnectionLayer::detectionFailed);
        QVERIFY(m_layer->isConnected());
        QCOMPARE(m_layer->getBytesTransferred(true), 100000u);

        // The links stay up in sysfs while NetworkManager is gone, and the layer is expected to
        // keep the session from what sysfs shows.
        m_mock->stopNetworkManager();
        quint64 received = 100000;
        for (int second = 1; second <= 4; ++second) {
            m_clock.advanceSeconds(1);
            // Adds 52100 bytes a second; after four seconds that makes 100000 + 4 × 52100 =
            // 308400, and every step must be reported as it is.
            received += 52100;
            writeSysfsCounters(QStringLiteral("wlan0"), received, 20000 + second);
            QVERIFY(m_layer->isConnected());
            QCOMPARE(m_layer->active().entryName, HomeIsp);
            QCOMPARE(m_layer->getBytesTransferred(true), received);
        }

        QString problem;
        QVERIFY2(m_mock->startNetworkManager(&problem), qPrintable(problem));
        // It answers while still starting up, before it has taken the link over.
        m_mock->setProperty(NetworkManagerMock::ManagerPath, NetworkManagerMock::ManagerInterface,
                            QStringLiteral("Startup"), true);
        m_clock.advanceSeconds(1);
        QVERIFY(m_layer->isConnected());
        QCOMPARE(m_layer->active().entryName, HomeIsp);
        // Then it takes the link over under a new object path.
        m_mock->setProperty(NetworkManagerMock::ManagerPath, NetworkManagerMock::ManagerInterface,
                            QStringLiteral("Startup"), false);
        // The same link comes back under new device, profile and active-connection paths.
        const QString again = m_mock->addActiveConnection(
            {m_mock->addWiFiDevice(QStringLiteral("wlan0"), QStringLiteral("wlan0"))},
            m_mock->addProfile(HomeIsp, QStringLiteral("802-11-wireless")), QStringLiteral("wifi2"), Activated);
        m_mock->setPrimaryConnection(again);
        m_clock.advanceSeconds(1);
        // 308400 + 52100 = 360500, read from the same wlan0 counters under the new handle.
        received += 52100;
        writeSysfsCounters(QStringLiteral("wlan0"), received, 20005);
        QVERIFY(m_layer->isConnected());
        QCOMPARE(m_layer->active().handle, again);
        QCOMPARE(m_layer->getBytesTransferred(true), received);
        QCOMPARE(m_layer->getBytesTransferred(false), 20005u);
        // The restart never lasted past the grace period, so no failure was signalled.
        QCOMPARE(failures.size(), 0);

        // Its signals reach the layer again.
        m_mock->setActiveState(again, Deactivated);
        QVERIFY(!m_layer->isConnected());
    }

    void whileNetworkManagerIsAwayALinkThatGoesDownEndsTheConnection()
    {
        connectOverWiFi(HomeIsp);
        writeSysfsCounters(QStringLiteral("wlan0"), 1000, 100);
        QVERIFY(m_layer->isConnected());
        // With NetworkManager gone, only the sysfs operstate can show the link's state.
        m_mock->stopNetworkManager();
        m_clock.advanceSeconds(1);
        QVERIFY(m_layer->isConnected());
        QFile operstate(m_sysfs.filePath(QStringLiteral("wlan0/operstate")));
        QVERIFY(operstate.open(QIODevice::WriteOnly));
        operstate.write("down\n");
        operstate.close();
        // With operstate "down", the next tick ends the connection.
        m_clock.advanceSeconds(1);
        QVERIFY(!m_layer->isConnected());
    }

    // NetworkManager starting after the program (at a boot): "auto" begins with the interfaces,
    // says so, and moves to NetworkManager once it answers, whose profiles are the accounts.
    void autoMovesToNetworkManagerWhenItStarts()
    {
        // Cleared so the environment of the run takes no part in the backend choice.
        qunsetenv("TAVIRO_BACKEND");
        QTemporaryDir proc;
        QFile route(proc.filePath(QStringLiteral("route")));
        QVERIFY(route.open(QIODevice::WriteOnly));
        // A /proc/net/route header and one route row for wlan0, read from under procNetRoot, so
        // the interfaces backend sees wlan0 as connected.
        route.write("Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
                    "wlan0\t00000000\t0107D50A\t0003\t0\t0\t600\t00000000\t0\t0\t0\n");
        route.close();
        m_options.procNetRoot = proc.path();
        writeSysfsCounters(QStringLiteral("wlan0"), 5000, 700);
        m_mock->stopNetworkManager();

        // The factory must log which backend it took under "auto" and why.
        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression(QStringLiteral("backend \"interfaces\" \\(auto\\): "
                                                               "NetworkManager is not running")));
        const auto layer = createConnectionLayer(QStringLiteral("auto"), m_options, m_clock);
        QCOMPARE(layer->backendName(), QStringLiteral("interfaces"));
        QVERIFY(layer->isConnected());
        QCOMPARE(layer->active().entryName, QStringLiteral("wlan0"));

        QString problem;
        QVERIFY2(m_mock->startNetworkManager(&problem), qPrintable(problem));
        // Until NetworkManager shows the link too, the interfaces keep the connection they see.
        QCoreApplication::processEvents();
        QVERIFY(layer->isConnected());
        QCOMPARE(layer->backendName(), QStringLiteral("interfaces"));
        QCOMPARE(layer->active().entryName, QStringLiteral("wlan0"));
        connectOverWiFi(HomeIsp);
        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression(QStringLiteral(
                                 "backend \"networkmanager\" \\(auto\\): NetworkManager has started")));
        // QTRY_VERIFY keeps processing events until the layer has moved to NetworkManager and sees
        // the Wi-Fi.
        QTRY_VERIFY(layer->isConnected() && layer->backendName() == u"networkmanager");
        QVERIFY(layer->isConnected());
        QCOMPARE(layer->active().entryName, HomeIsp);
        // The same link, now under its profile's name.
        QCOMPARE(layer->active().renamedFrom, QStringLiteral("wlan0"));
        QCOMPARE(layer->listEntries(), QStringList{HomeIsp});
        // The same device goes on counting.
        QCOMPARE(layer->getBytesTransferred(true), 5000u);
    }

    // Ticks run while a dial command runs; NetworkManager starting then must not pull the
    // backend out from under the dial.
    void autoKeepsItsBackendWhileADialRuns()
    {
        qunsetenv("TAVIRO_BACKEND");
        m_mock->stopNetworkManager();
        // The interfaces backend runs this command to dial, which keeps the dial busy for a second
        // while events are processed.
        m_options.dialCommand = QStringLiteral("sleep 1");
        const auto layer = createConnectionLayer(QStringLiteral("auto"), m_options, m_clock);
        QCOMPARE(layer->backendName(), QStringLiteral("interfaces"));
        QString backendDuringDial;
        // Fires during the dial: NetworkManager starts and a Wi-Fi connection appears, and a poll
        // runs while the dial is still busy.
        QTimer::singleShot(0, this, [&] {
            QString problem;
            QVERIFY2(m_mock->startNetworkManager(&problem), qPrintable(problem));
            connectOverWiFi(HomeIsp);
            layer->isConnected();
            backendDuringDial = layer->backendName();
        });
        const DialResult result = layer->dialAccount(QStringLiteral("wlan0"));
        QVERIFY2(result.ok, qPrintable(result.message));
        // The poll during the dial left the backend as it was.
        QCOMPARE(backendDuringDial, QStringLiteral("interfaces"));
        QVERIFY(layer->isConnected());
        // The move to NetworkManager happens only after the dial has returned.
        QCOMPARE(layer->backendName(), QStringLiteral("networkmanager"));
    }

    // A device NetworkManager knows but sysfs does not (another namespace), without statistics.
    void unreadableCountersAreSaidOnceAndKnownAsUnknown()
    {
        // eth9 has no sysfs files and no Statistics, so no source of counters exists.
        const QString device = m_mock->addEthernetDevice(QStringLiteral("eth9"), QStringLiteral("eth9"));
        const QString profile = m_mock->addProfile(OfficeLan, QStringLiteral("802-3-ethernet"));
        const QString active =
            m_mock->addActiveConnection({device}, profile, QStringLiteral("eth"), Activated);
        m_mock->setPrimaryConnection(active);
        QSignalSpy unavailable(m_layer.get(), &ConnectionLayer::countersUnavailable);

        // The warning must appear once; a second one would be an unexpected message.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot be counted")));
        for (int tick = 0; tick < 3; ++tick) {
            QVERIFY(m_layer->isConnected());
            QCOMPARE(m_layer->getBytesTransferred(true), 0u);
            QVERIFY(!m_layer->active().countersKnown);
        }
        // Three ticks with unreadable counters raise countersUnavailable once, naming the entry.
        QCOMPARE(unavailable.size(), 1);
        QCOMPARE(unavailable.first().at(0).toString(), OfficeLan);

        // Once it has statistics, its data is known again.
        m_mock->addStatistics(device, 4096, 512);
        // Once statistics are added, the next read uses them and marks the counters known again.
        QCOMPARE(m_layer->getBytesTransferred(true), 4096u);
        QVERIFY(m_layer->active().countersKnown);
    }

    // The session runs on the Wi-Fi; a VPN becomes the primary connection. Disconnect must end the
    // session's connection, not only the VPN.
    void disconnectHangsUpTheNamedEntryNotTheActiveOne()
    {
        const QString wifi = connectOverWiFi(HomeIsp);
        writeSysfsCounters(QStringLiteral("wlan0"), 5000, 700);
        QVERIFY(m_layer->isConnected());
        const QString vpn = addActivated(QStringLiteral("tun0"), OfficeLan, QStringLiteral("vpn"), true);
        // The VPN becomes primary, so active() moves to it while the Wi-Fi stays activated.
        m_mock->setPrimaryConnection(vpn);
        QVERIFY(m_layer->isConnected());
        QCOMPARE(m_layer->active().entryName, OfficeLan);
        // entryNameOf resolves the session's name to the entry that disconnect must end.
        QCOMPARE(m_layer->entryNameOf(QStringLiteral("Home ISP")), HomeIsp);

        QSignalSpy finished(m_layer.get(), &ConnectionLayer::disconnectFinished);
        MockClockDriver driver(m_clock);
        driver.start();
        // Disconnect targets the named entry, so the Wi-Fi is hung up even though the VPN is
        // primary.
        const HangUpResult result = m_layer->disconnectActive(HomeIsp);
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(finished.size(), 1);
        QVERIFY(!m_mock->activeConnections().contains(wifi));
    }

    void autoChoosesNetworkManagerWhenItAnswers()
    {
        qunsetenv("TAVIRO_BACKEND");
        // With NetworkManager answering, "auto" picks it.
        QCOMPARE(createConnectionLayer(QStringLiteral("auto"), m_options, m_clock)->backendName(),
                 QStringLiteral("networkmanager"));
        m_mock->stopNetworkManager();
        QCOMPARE(createConnectionLayer(QStringLiteral("auto"), m_options, m_clock)->backendName(),
                 QStringLiteral("interfaces"));
        // An explicit "networkmanager" is honoured even while NetworkManager is stopped.
        QCOMPARE(createConnectionLayer(QStringLiteral("networkmanager"), m_options, m_clock)->backendName(),
                 QStringLiteral("networkmanager"));
    }
};

QTEST_GUILESS_MAIN(TestNetworkManagerBackend)
#include "tst_networkmanagerbackend.moc"
