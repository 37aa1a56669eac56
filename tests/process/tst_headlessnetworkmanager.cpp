#include "NamespacedRecorder.h"
#include "NetworkManagerMock.h"
#include "NetworkNamespace.h"
#include "VethPair.h"

#include <QTest>

using namespace taviro;
using namespace taviro::VethPair;

namespace {

constexpr uint Activated = 2;
constexpr uint Deactivated = 4;
const QString HomeIsp = QStringLiteral("Home ISP");
const QString OfficeLan = QStringLiteral("Office LAN");

} // namespace

// The real headless program inside a network namespace, against the NetworkManager stand-in on
// a private bus that it takes for the system bus. Its connection is a veth link that carries only
// the test's traffic: the rows it writes must hold exactly the bytes the kernel counted there,
// in one row for one connection, whatever NetworkManager does meanwhile.
class TestHeadlessNetworkManager : public QObject
{
    Q_OBJECT

private:
    QString m_unavailable;
    std::unique_ptr<LinkedNamespaces> m_spaces;
    std::unique_ptr<NetworkManagerMock> m_mock;
    std::unique_ptr<ProbeProcess> m_echo;
    std::unique_ptr<ProbeProcess> m_probe;
    std::unique_ptr<NamespacedRecorder> m_recorder;
    std::array<quint64, 2> m_atStart{};

    bool traffic(int size, int count) { return echo(*m_probe, size, count); }

    // What the kernel counted on the link since the program started.
    quint64 kernelBytesSinceStart()
    {
        const std::optional<std::array<quint64, 2>> now = kernelCounters(m_spaces->self, SelfLink);
        return now ? total(*now) - total(m_atStart) : 0;
    }

    // NetworkManager's profile `entry` activated on the veth link as its primary connection.
    QString connectOverTheLink(const QString& entry)
    {
        const QString device = m_mock->addWiFiDevice(SelfLink, SelfLink);
        const QString profile = m_mock->addProfile(entry, QStringLiteral("802-11-wireless"));
        const QString active =
            m_mock->addActiveConnection({device}, profile, QStringLiteral("wifi"), Activated);
        m_mock->setPrimaryConnection(active);
        return active;
    }

    // Starts the program with `backend` ("" for the setting, "auto") and waits until it records
    // `account`.
    bool startRecording(const QString& backend, const QString& account)
    {
        m_recorder = std::make_unique<NamespacedRecorder>(QStringLiteral(TAVIRO_BINARY), m_spaces->self);
        m_recorder->program().setEnvironmentValue(QStringLiteral("TAVIRO_BACKEND"), backend);
        m_recorder->program().setEnvironmentValue(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                                                  m_mock->busAddress());
        for (const QString& counted : {HomeIsp, OfficeLan, SelfLink}) {
            m_recorder->countBothDirections(counted);
        }
        const std::optional<std::array<quint64, 2>> atStart = kernelCounters(m_spaces->self, SelfLink);
        if (!atStart || !m_recorder->start()) {
            return false;
        }
        m_atStart = *atStart;
        return waitForAccount(account);
    }

    bool waitForAccount(const QString& account)
    {
        const bool seen =
            m_recorder->mirroredWhen([&](const SessionRow& row) { return row.ISPName == account; })
                .has_value();
        if (!seen) {
            qWarning().noquote() << m_recorder->program().output();
        }
        return seen;
    }

    // Waits until the running segment holds every byte the kernel counted.
    bool waitForTheKernelsBytes()
    {
        const quint64 expected = kernelBytesSinceStart();
        const std::optional<SessionRow> mirrored = m_recorder->mirroredWhen(
            [&](const SessionRow& row) { return NamespacedRecorder::bytesOf(row) == expected; });
        if (!mirrored) {
            qWarning().noquote() << QStringLiteral(
                                        "the kernel counted %1 bytes, the program's running row had %2")
                                        .arg(expected)
                                        .arg(NamespacedRecorder::bytesOf(
                                            m_recorder->mirroredWhen([](const SessionRow&) { return true; })
                                                .value_or(SessionRow())));
        }
        return mirrored.has_value();
    }

    // Ends the program; its log must hold one closed row of `account` with every byte the kernel
    // counted.
    void verifyOneRowWithTheKernelsBytes(const QString& account)
    {
        const quint64 expected = kernelBytesSinceStart();
        const std::optional<QList<SessionRow>> rows = m_recorder->rowsAfterExit();
        QVERIFY2(rows, qPrintable(m_recorder->program().output()));
        QCOMPARE(rows->size(), 1);
        QCOMPARE(rows->first().ISPName, account);
        QVERIFY(rows->first().TimeLogOff);
        QCOMPARE(NamespacedRecorder::bytesOf(rows->first()), expected);
    }

private slots:
    void initTestCase()
    {
        m_unavailable = NetworkNamespace::unavailableReason();
        if (m_unavailable.isEmpty()) {
            m_unavailable = NetworkManagerMock::unavailableReason();
        }
        if (m_unavailable.isEmpty()) {
            NetworkNamespace::removeLeftovers();
        }
    }

    void init()
    {
        if (!m_unavailable.isEmpty()) {
            QSKIP(qPrintable(m_unavailable));
        }
        m_spaces = std::make_unique<LinkedNamespaces>();
        QVERIFY(m_spaces->linked);
        m_echo = startEcho(m_spaces->peer, EchoPort);
        m_probe = startProbe(m_spaces->self);
        QVERIFY(m_echo && m_probe);
        m_mock = std::make_unique<NetworkManagerMock>();
        QString problem;
        QVERIFY2(m_mock->start(&problem), qPrintable(problem));
    }

    void cleanup()
    {
        m_recorder.reset();
        m_probe.reset();
        m_echo.reset();
        m_mock.reset();
        m_spaces.reset();
    }

    // docker0 is an activated connection too; once the Wi-Fi drops, nothing leads anywhere.
    void aBridgeNeverCarriesTheSession()
    {
        QVERIFY(m_spaces->self.ip(words(QStringLiteral("link add docker0 type bridge"))));
        QVERIFY(m_spaces->self.ip(words(QStringLiteral("addr add 172.17.0.1/16 dev docker0"))));
        QVERIFY(m_spaces->self.ip(words(QStringLiteral("link set docker0 up"))));
        const QString bridge =
            m_mock->addEthernetDevice(QStringLiteral("docker0"), QStringLiteral("docker0"));
        const QString bridgeActive = m_mock->addActiveConnection(
            {bridge}, m_mock->addProfile(QStringLiteral("docker0"), QStringLiteral("bridge")),
            QStringLiteral("docker0"), Activated);
        m_mock->setProperty(bridgeActive, NetworkManagerMock::ActiveInterface, QStringLiteral("Default"),
                            false);
        const QString wifi = connectOverTheLink(HomeIsp);
        QVERIFY(startRecording(QStringLiteral("networkmanager"), HomeIsp));
        QVERIFY(traffic(1000, 8));
        QVERIFY(waitForTheKernelsBytes());

        m_mock->setPrimaryConnection(QStringLiteral("/"));
        m_mock->setActiveState(wifi, Deactivated);
        QVERIFY(m_recorder->waitUntilOffline());
        verifyOneRowWithTheKernelsBytes(HomeIsp);
    }

    void aRestartKeepsTheSessionAndItsBytes_data()
    {
        QTest::addColumn<bool>("bus"); // the system bus restarts, not only NetworkManager

        // A package upgrade restarts NetworkManager while the link stays up.
        QTest::newRow("NetworkManager away for 4 s") << false;
        // Every connection to the bus is lost, NetworkManager's too, which comes back as after a
        // restart of its own.
        QTest::newRow("the system bus") << true;
    }

    void aRestartKeepsTheSessionAndItsBytes()
    {
        QFETCH(bool, bus);
        connectOverTheLink(HomeIsp);
        QVERIFY(startRecording(QStringLiteral("networkmanager"), HomeIsp));
        QVERIFY(traffic(1000, 4));
        QVERIFY(waitForTheKernelsBytes());

        QString problem;
        if (bus) {
            QVERIFY2(m_mock->restartBus(&problem), qPrintable(problem));
            QVERIFY(traffic(1400, 10));
        } else {
            m_mock->stopNetworkManager();
            for (int second = 0; second < 4; ++second) {
                QVERIFY(traffic(1400, 10));
                QTest::qWait(1000);
            }
        }
        QVERIFY2(m_mock->startNetworkManager(&problem, true), qPrintable(problem));
        // It takes the link over under new object paths, then ends its start-up.
        const QString again = connectOverTheLink(HomeIsp);
        m_mock->setProperty(NetworkManagerMock::ManagerPath, NetworkManagerMock::ManagerInterface,
                            QStringLiteral("Startup"), false);
        QVERIFY(traffic(1000, 4));
        QVERIFY(waitForTheKernelsBytes());
        // Its news reach the program again: the Wi-Fi drops.
        m_mock->setPrimaryConnection(QStringLiteral("/"));
        m_mock->setActiveState(again, Deactivated);
        QVERIFY(m_recorder->waitUntilOffline());
        verifyOneRowWithTheKernelsBytes(HomeIsp);
        QVERIFY2(!m_recorder->program().output().contains(QStringLiteral("IsConnected")),
                 qPrintable(m_recorder->program().output()));
    }

    // At a boot NetworkManager may start after the program: the link's session goes on under its
    // profile's name.
    void autoMovesToNetworkManagerWithinTheSession()
    {
        m_mock->stopNetworkManager();
        QVERIFY(startRecording(QString(), SelfLink));
        QVERIFY(m_recorder->program().waitForOutput(QStringLiteral("backend \"interfaces\" (auto)")));
        QVERIFY(traffic(1000, 4));
        QVERIFY(waitForTheKernelsBytes());

        QString problem;
        QVERIFY2(m_mock->startNetworkManager(&problem), qPrintable(problem));
        connectOverTheLink(HomeIsp);
        QVERIFY(waitForAccount(HomeIsp));
        // Said on standard error, which may reach this test after the mirror does.
        QVERIFY(m_recorder->program().waitForOutput(QStringLiteral("backend \"networkmanager\" (auto)")));
        QVERIFY(traffic(1400, 4));
        QVERIFY(waitForTheKernelsBytes());
        verifyOneRowWithTheKernelsBytes(HomeIsp);
    }

    void aDeviceWithoutKernelCounters_data()
    {
        QTest::addColumn<bool>("statistics"); // NetworkManager's own counters of the device

        QTest::newRow("NetworkManager's statistics") << true;
        QTest::newRow("no counters at all") << false;
    }

    // The connection's device is not in the program's namespace, so sysfs has no counters of it.
    void aDeviceWithoutKernelCounters()
    {
        QFETCH(bool, statistics);
        const QString device = m_mock->addEthernetDevice(QStringLiteral("eth9"), QStringLiteral("eth9"));
        if (statistics) {
            m_mock->addStatistics(device, 700000, 9000);
        }
        m_mock->setPrimaryConnection(m_mock->addActiveConnection(
            {device}, m_mock->addProfile(OfficeLan, QStringLiteral("802-3-ethernet")), QStringLiteral("eth"),
            Activated));
        QVERIFY(startRecording(QStringLiteral("networkmanager"), OfficeLan));
        const quint64 expected = statistics ? 52100 + 4000 : 0;
        if (statistics) {
            m_mock->setProperty(device, NetworkManagerMock::StatisticsInterface, QStringLiteral("RxBytes"),
                                quint64(700000 + 52100));
            m_mock->setProperty(device, NetworkManagerMock::StatisticsInterface, QStringLiteral("TxBytes"),
                                quint64(9000 + 4000));
        } else {
            QVERIFY(m_recorder->program().waitForOutput(QStringLiteral("cannot be counted"),
                                                        NamespacedRecorder::PatienceMs));
        }
        QVERIFY(m_recorder->mirroredWhen([&](const SessionRow& row) {
            return NamespacedRecorder::bytesOf(row) == expected &&
                   row.TotalSessionTime.value_or(0) * 3600 >= 2;
        }));

        const std::optional<QList<SessionRow>> rows = m_recorder->rowsAfterExit();
        QVERIFY2(rows, qPrintable(m_recorder->program().output()));
        QCOMPARE(rows->size(), 1);
        QCOMPARE(rows->first().ISPName, OfficeLan);
        QCOMPARE(NamespacedRecorder::bytesOf(rows->first()), expected);
        QCOMPARE(m_recorder->program().output().count(QStringLiteral("cannot be counted")),
                 statistics ? 0 : 1);
    }
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (const std::optional<int> helper = runNamespaceHelper(app.arguments())) {
        return *helper;
    }
    TestHeadlessNetworkManager test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_headlessnetworkmanager.moc"
