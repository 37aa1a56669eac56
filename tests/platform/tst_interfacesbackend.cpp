/*
 * Tests the interfaces connection layer on real kernel links inside network namespaces that the
 * test creates. `main` gives this one executable three roles: the test runner, a probe started
 * with `--probe` inside a namespace, and a UDP echo server started with `--echo`. The tests change
 * links, addresses, routes and neighbours with `ip`, then ask the probe for "tick", "entries",
 * "dial" or "hangup" and read its tab-separated replies. Byte counts are checked exactly, as a
 * count of echoed datagrams times payload plus `FrameOverhead`. Tests that need namespaces skip
 * with the reason found once in `initTestCase`.
 */
#include "InterfacesProbe.h"
#include "MockClock.h"
#include "NetworkNamespace.h"
#include "ProbeProcess.h"
#include "VethPair.h"
#include "net/InterfacesConnectionLayer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace taviro;
using namespace taviro::VethPair;

namespace {

// One "tick" reply: whether a connection is up, the interface carrying it (empty when none), the
// entry it belongs to, and its received and sent byte counters.
struct Tick
{
    bool connected = false;
    QString handle;
    QString entry;
    quint64 received = 0;
    quint64 sent = 0;
};

Tick tickOf(ProbeProcess& probe)
{
    // Fields are read by position; `value` yields an empty string for a missing field, so a short
    // reply reads as disconnected with zero counters.
    const QStringList fields = probe.askFields(QStringLiteral("tick"));
    return {fields.value(0) == u"1", fields.value(1), fields.value(2), fields.value(3).toULongLong(),
            fields.value(4).toULongLong()};
}

// Link state changes reach sysfs a moment after the command that made them.
Tick tickUntil(ProbeProcess& probe, bool connected)
{
    // Polls every 20 ms for at most 5 s, which is about 250 asks. It returns the last tick even
    // when the state was never reached, so the caller's check fails showing the actual values.
    const QDeadlineTimer deadline(5000);
    Tick tick = tickOf(probe);
    while (tick.connected != connected && !deadline.hasExpired()) {
        QThread::msleep(20);
        tick = tickOf(probe);
    }
    return tick;
}

// Two point-to-point-like links, up, without routes: ifb devices report "unknown" with a carrier
// when up, as ppp links do.
QStringList twoIfbLinks()
{
    return {QStringLiteral("link add tvP type ifb"),
            QStringLiteral("link add tvQ type ifb"),
            QStringLiteral("link set tvP up"),
            QStringLiteral("link set tvQ up"),
            QStringLiteral("addr add 10.213.9.1/32 dev tvP"),
            QStringLiteral("addr add 10.213.9.2/32 dev tvQ")};
}

// Why ifb pseudo-devices, which report themselves as ppp links do, cannot be made in `space`.
QString ifbProblem(const NetworkNamespace& space)
{
    QString output;
    // Creates the device once as a trial and deletes it at once, so the test's own commands can
    // create it under the same name; the result of the delete is not checked.
    const QStringList add = words(QStringLiteral("-n %1 link add tvP type ifb").arg(space.name()));
    if (!NetworkNamespace::run(QStringLiteral("ip"), add, &output)) {
        return QStringLiteral("ifb devices are not available here: ") + output;
    }
    NetworkNamespace::run(QStringLiteral("ip"),
                          words(QStringLiteral("-n %1 link del tvP").arg(space.name())));
    return {};
}

} // namespace

// The interfaces backend on real interfaces: veth pairs and pseudo-devices in network namespaces
// made by the test, observed from inside by this executable run through "ip netns exec".
class TestInterfacesBackend : public QObject
{
    Q_OBJECT

private:
    // Empty when network namespaces can be made here; otherwise every namespace test skips with
    // it.
    QString m_unavailable;

    std::unique_ptr<ProbeProcess> startProbe(const NetworkNamespace& space, const QStringList& options = {})
    {
        // Runs this executable again in the probe role inside `space`, passing along extra options
        // such as dial and hangup commands; a failed start gives null, so callers fail on
        // `QVERIFY(probe)`.
        auto probe = std::make_unique<ProbeProcess>();
        const bool started = probe->start(space.inside(
            QStringList{QCoreApplication::applicationFilePath(), QStringLiteral("--probe")} + options));
        return started ? std::move(probe) : nullptr;
    }

    std::unique_ptr<ProbeProcess> startEcho(const NetworkNamespace& space)
    {
        auto echo = std::make_unique<ProbeProcess>();
        // Start returns only after the echo server prints "ready", so no datagram is sent before
        // it listens on `EchoPort`.
        const bool started = echo->start(space.inside({QCoreApplication::applicationFilePath(),
                                                       QStringLiteral("--echo"), QString::number(EchoPort)}),
                                         QStringLiteral("ready"));
        return started ? std::move(echo) : nullptr;
    }

private slots:
    void initTestCase()
    {
        m_unavailable = NetworkNamespace::unavailableReason();
        if (m_unavailable.isEmpty()) {
            // Only cleans up when namespaces can be used, removing ones left by earlier runs whose
            // names could clash.
            NetworkNamespace::removeLeftovers();
        }
    }

    void commandsRunWithoutAShell_data()
    {
        QTest::addColumn<QString>("command"); // DIR stands for a fresh folder
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("explanation");
        QTest::addColumn<QStringList>("files"); // what the command leaves in the folder

        // A message only has to contain the explanation; the empty explanation of the last row
        // matches any message.
        QTest::newRow("no command") << QString() << false << QStringLiteral("none is set") << QStringList();
        QTest::newRow("failing command")
            << QStringLiteral("false %1") << false << QStringLiteral("exit code 1") << QStringList();
        QTest::newRow("missing program") << QStringLiteral("/nonexistent/dialer %1") << false
                                         << QStringLiteral("could not be started") << QStringList();
        // The entry holds an apostrophe, a semicolon and a second command. The expected folder
        // holds exactly the entry as one file name plus "second": the double quotes group the
        // path, the entry goes in as a single argument, and no file named "pwned" appears.
        QTest::newRow("entry as one argument")
            << QStringLiteral("touch \"DIR/%1\" DIR/second") << true << QString()
            << QStringList{QStringLiteral("Bob's ISP; touch pwned"), QStringLiteral("second")};
    }

    void commandsRunWithoutAShell()
    {
        QFETCH(QString, command);
        QFETCH(bool, ok);
        QFETCH(QString, explanation);
        QFETCH(QStringList, files);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        MockClock clock;
        ConnectionOptions options;
        // `replace` changes `command` itself; DIR becomes the temporary folder's path.
        options.dialCommand = command.replace(QStringLiteral("DIR"), dir.path());
        InterfacesConnectionLayer layer(options, clock);

        const DialResult result = layer.dialAccount(QStringLiteral("Bob's ISP; touch pwned"));
        QCOMPARE(result.ok, ok);
        QVERIFY2(result.message.contains(explanation), qPrintable(result.message));
        // Sorting by name is case sensitive here, so "Bob's ISP; touch pwned" (uppercase B) comes
        // before "second".
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), files);
    }

    void nothingConnectedInAnEmptyNamespace()
    {
        if (!m_unavailable.isEmpty()) {
            QSKIP(qPrintable(m_unavailable));
        }
        // The test adds no links to this namespace, so the probe sees no connection, no counted
        // bytes and no entries.
        NetworkNamespace empty(QStringLiteral("e"));
        QVERIFY(empty.isValid());
        auto probe = startProbe(empty);
        QVERIFY(probe);
        const Tick tick = tickOf(*probe);
        QVERIFY(!tick.connected);
        QCOMPARE(tick.handle, QString());
        QCOMPARE(tick.received, 0u);
        QCOMPARE(probe->ask(QStringLiteral("entries")), QString());
    }

    void onlineAndOfflineEdges()
    {
        if (!m_unavailable.isEmpty()) {
            QSKIP(qPrintable(m_unavailable));
        }
        const LinkedNamespaces spaces;
        QVERIFY(spaces.linked);
        const NetworkNamespace& self = spaces.self;
        const NetworkNamespace& peer = spaces.peer;
        auto probe = startProbe(self);
        QVERIFY(probe);

        Tick tick = tickOf(*probe);
        // Right after setup the self end already counts as connected, and both handle and entry
        // name it.
        QVERIFY(tick.connected);
        QCOMPARE(tick.handle, SelfLink);
        QCOMPARE(tick.entry, SelfLink);
        QCOMPARE(probe->ask(QStringLiteral("entries")), SelfLink);

        // The far end goes down: no carrier, though the route stays.
        QVERIFY(peer.ip(words(QStringLiteral("link set %1 down").arg(PeerLink))));
        tick = tickUntil(*probe, false);
        QVERIFY(!tick.connected);
        QCOMPARE(tick.handle, QString());
        // The handle follows the carrier and becomes empty, while the entry stays because its
        // route is still there.
        QCOMPARE(tick.entry, SelfLink);
        QVERIFY(peer.ip(words(QStringLiteral("link set %1 up").arg(PeerLink))));
        QVERIFY(tickUntil(*probe, true).connected);
        // Taking a link down makes its end forget the neighbour; an ARP exchange would then be counted.
        QVERIFY(peer.ip(words(QStringLiteral("neigh replace %1 lladdr %2 dev %3 nud permanent")
                                  .arg(SelfAddress, SelfMac, PeerLink))));

        // This end goes down, which takes its routes with it.
        QVERIFY(self.ip(words(QStringLiteral("link set %1 down").arg(SelfLink))));
        QVERIFY(!tickUntil(*probe, false).connected);
        QVERIFY(self.ip(words(QStringLiteral("link set %1 up").arg(SelfLink))));
        // Bringing the link back up does not bring back its routes, so the default route is added
        // again. The permanent neighbour entry means echo traffic needs no ARP exchange whose
        // frames would add to the counts.
        QVERIFY(self.ip(words(QStringLiteral("route add default via %1 dev %2").arg(PeerAddress, SelfLink))));
        QVERIFY(self.ip(words(QStringLiteral("neigh replace %1 lladdr %2 dev %3 nud permanent")
                                  .arg(PeerAddress, PeerMac, SelfLink))));
        auto echoer = startEcho(peer);
        QVERIFY(echoer);
        tick = tickUntil(*probe, true);
        QVERIFY(tick.connected);
        QVERIFY(echo(*probe, 100, 2));
        const Tick beforeDeletion = tickOf(*probe);
        // Each of the 2 echoed datagrams of 100 bytes adds 100 + `FrameOverhead` to the received
        // count.
        QCOMPARE(beforeDeletion.received, tick.received + 2 * (100 + FrameOverhead));

        // The peer is deleted, and with it the whole pair.
        QVERIFY(peer.ip(words(QStringLiteral("link del %1").arg(PeerLink))));
        tick = tickUntil(*probe, false);
        QVERIFY(!tick.connected);
        QCOMPARE(probe->ask(QStringLiteral("entries")), QString());
        // The counters keep the last values read for the connection.
        QCOMPARE(tick.received, beforeDeletion.received);
        QCOMPARE(tick.sent, beforeDeletion.sent);
    }

    void exactByteCountsAcrossARecreatedLink_data()
    {
        QTest::addColumn<int>("size"); // of the datagrams after the link is made again
        QTest::addColumn<int>("count");

        // The new link's counters start below the old ones: they went down.
        QTest::newRow("fewer bytes than before") << 500 << 2;
        // Between two polls the new link has already counted more than the old one had: only its
        // ifindex tells it is another device.
        QTest::newRow("more bytes than before") << 1400 << 12;
    }

    void exactByteCountsAcrossARecreatedLink()
    {
        if (!m_unavailable.isEmpty()) {
            QSKIP(qPrintable(m_unavailable));
        }
        QFETCH(int, size);
        QFETCH(int, count);
        const LinkedNamespaces spaces;
        QVERIFY(spaces.linked);
        const NetworkNamespace& self = spaces.self;
        const NetworkNamespace& peer = spaces.peer;
        auto echoer = startEcho(peer);
        auto probe = startProbe(self);
        QVERIFY(echoer && probe);

        const Tick start = tickOf(*probe);
        QVERIFY(start.connected);
        QVERIFY(echo(*probe, 1000, 5));
        QVERIFY(echo(*probe, 1400, 3));
        const Tick afterTraffic = tickOf(*probe);
        // Every datagram is sent and echoed back, so received and sent grow by the same amount.
        const quint64 traffic = 5 * (1000 + FrameOverhead) + 3 * (1400 + FrameOverhead);
        QCOMPARE(afterTraffic.received, start.received + traffic);
        QCOMPARE(afterTraffic.sent, start.sent + traffic);

        // Between two ticks the link is deleted and made again under the same name: its counters
        // restart at zero while the connection, as far as the poll can tell, never ended.
        QVERIFY(self.ip(words(QStringLiteral("link del %1").arg(SelfLink))));
        // Makes the pair again under the same names.
        QVERIFY(link(self, peer));
        QVERIFY(echo(*probe, size, count));
        const quint64 after = quint64(count) * (quint64(size) + FrameOverhead);
        const Tick afterReset = tickOf(*probe);
        QVERIFY(afterReset.connected);
        // The expected total is the old total plus only the new device's bytes: counts from before
        // the reset are kept and the new device's counts from zero are added on top.
        QCOMPARE(afterReset.received, afterTraffic.received + after);
        QCOMPARE(afterReset.sent, afterTraffic.sent + after);
    }

    // Interface names are bytes; one that is not valid UTF-8 is still the connection, under a
    // readable name that leads back to it.
    void aNameThatIsNotUtf8IsKeptLosslessly()
    {
        if (!m_unavailable.isEmpty()) {
            QSKIP(qPrintable(m_unavailable));
        }
        NetworkNamespace self(QStringLiteral("a"));
        NetworkNamespace peer(QStringLiteral("b"));
        QVERIFY(self.isValid() && peer.isValid() && isolate(self) && isolate(peer));
        // The literal is split because `\xffA` would be read as one hex escape taking the `A`
        // along; split, the name is the bytes t, v, 0xff, A.
        QVERIFY(link(self, peer,
                     "tv\xff"
                     "A"));
        auto echoer = startEcho(peer);
        auto probe = startProbe(self);
        QVERIFY(echoer && probe);

        // The byte that is not UTF-8 is written as a backslash escape of its hex value, the other
        // bytes as they are; handle, entry and entries all use this form.
        const QString readable = QStringLiteral("tv\\xffA");
        const Tick start = tickUntil(*probe, true);
        QVERIFY(start.connected);
        QCOMPARE(start.handle, readable);
        QCOMPARE(start.entry, readable);
        QCOMPARE(probe->ask(QStringLiteral("entries")), readable);
        QVERIFY(echo(*probe, 1000, 5));
        const Tick afterTraffic = tickOf(*probe);
        QCOMPARE(afterTraffic.received, start.received + 5 * (1000 + FrameOverhead));
        QCOMPARE(afterTraffic.sent, start.sent + 5 * (1000 + FrameOverhead));
    }

    void theDefaultRouteDecides_data()
    {
        QTest::addColumn<QStringList>("commands"); // for "ip -n NAMESPACE"
        QTest::addColumn<QString>("connected");    // the connected interface; empty for none

        const QStringList twoLinks = twoIfbLinks();
        // Traced by row: the one default route picks tvP; with metrics 200 and 100 the lower one,
        // tvQ, wins; with tvQ down the route on tvP is used; an IPv6-only default route still
        // counts; a default route on a down link gives no connection, and so does having no
        // default route at all.
        QTest::newRow("point-to-point link")
            << twoLinks + QStringList{QStringLiteral("route add default dev tvP")} << QStringLiteral("tvP");
        const QStringList twoRoutes =
            twoLinks + QStringList{QStringLiteral("route add default dev tvP metric 200"),
                                   QStringLiteral("route add default dev tvQ metric 100")};
        QTest::newRow("lowest metric") << twoRoutes << QStringLiteral("tvQ");
        QTest::newRow("lowest metric down")
            << twoRoutes + QStringList{QStringLiteral("link set tvQ down")} << QStringLiteral("tvP");
        // `nodad` skips duplicate address detection, so the address can be used right away.
        QTest::newRow("IPv6 only") << twoLinks +
                                          QStringList{
                                              QStringLiteral("-6 addr add fd00:213:9::1/64 dev tvQ nodad"),
                                              QStringLiteral("-6 route add default dev tvQ")}
                                   << QStringLiteral("tvQ");
        QTest::newRow("link down") << twoLinks + QStringList{QStringLiteral("route add default dev tvP"),
                                                             QStringLiteral("link set tvP down")}
                                   << QString();
        QTest::newRow("no default route") << twoLinks << QString();
    }

    void theDefaultRouteDecides()
    {
        if (!m_unavailable.isEmpty()) {
            QSKIP(qPrintable(m_unavailable));
        }
        QFETCH(QStringList, commands);
        QFETCH(QString, connected);
        NetworkNamespace space(QStringLiteral("c"));
        QVERIFY(space.isValid());
        if (const QString problem = ifbProblem(space); !problem.isEmpty()) {
            QSKIP(qPrintable(problem));
        }
        for (const QString& command : std::as_const(commands)) {
            QVERIFY(space.ip(words(command)));
        }
        auto probe = startProbe(space);
        QVERIFY(probe);
        // For the rows with no connection this returns on the first tick, since the wanted state
        // is already reached.
        const Tick tick = tickUntil(*probe, !connected.isEmpty());
        QCOMPARE(tick.connected, !connected.isEmpty());
        QCOMPARE(tick.handle, connected);
        // Entries list both links in the order tvP, tvQ, whichever one carries the default route.
        QCOMPARE(probe->ask(QStringLiteral("entries")), QStringLiteral("tvP\ttvQ"));
    }

    void aMovedDefaultRouteIsFollowedAtTheNextPoll()
    {
        if (!m_unavailable.isEmpty()) {
            QSKIP(qPrintable(m_unavailable));
        }
        NetworkNamespace space(QStringLiteral("m"));
        QVERIFY(space.isValid());
        if (const QString problem = ifbProblem(space); !problem.isEmpty()) {
            QSKIP(qPrintable(problem));
        }
        for (const QString& command :
             twoIfbLinks() + QStringList{QStringLiteral("route add default dev tvP")}) {
            QVERIFY(space.ip(words(command)));
        }
        auto probe = startProbe(space);
        QVERIFY(probe);
        QCOMPARE(tickUntil(*probe, true).handle, QStringLiteral("tvP"));
        // The links stay up throughout: only the routing table tells.
        QVERIFY(space.ip(words(QStringLiteral("route replace default dev tvQ"))));
        // `QTRY_COMPARE` asks again until the handle moves to tvQ or its timeout runs out.
        QTRY_COMPARE(tickOf(*probe).handle, QStringLiteral("tvQ"));
        QVERIFY(space.ip(words(QStringLiteral("route del default dev tvQ"))));
        // Deleting the only default route ends the connection even though both links stay up.
        QVERIFY(!tickUntil(*probe, false).connected);
        QVERIFY(space.ip(words(QStringLiteral("route add default dev tvP"))));
        QCOMPARE(tickUntil(*probe, true).handle, QStringLiteral("tvP"));
    }

    void dialAndHangUpThroughCommands()
    {
        if (!m_unavailable.isEmpty()) {
            QSKIP(qPrintable(m_unavailable));
        }
        NetworkNamespace space(QStringLiteral("d"));
        QVERIFY(space.isValid());
        if (const QString problem = ifbProblem(space); !problem.isEmpty()) {
            QSKIP(qPrintable(problem));
        }
        QVERIFY(space.ip(words(QStringLiteral("link add tvP type ifb"))));
        QVERIFY(space.ip(words(QStringLiteral("link set tvP up"))));
        QVERIFY(space.ip(words(QStringLiteral("addr add 10.213.9.1/32 dev tvP"))));
        // `%1` stands for the entry given to "dial"; the probe runs `ip` itself, so dialing makes
        // tvP carry the default route and hanging up removes that route again.
        auto probe = startProbe(space, {QStringLiteral("--dial-command=ip route replace default dev %1"),
                                        QStringLiteral("--hangup-command=ip route del default dev %1")});
        QVERIFY(probe);

        QVERIFY(!tickOf(*probe).connected);
        // A reply of "1" with an empty message after the tab means the command succeeded.
        QCOMPARE(probe->ask(QStringLiteral("dial tvP")), QStringLiteral("1\t"));
        Tick tick = tickUntil(*probe, true);
        QVERIFY(tick.connected);
        QCOMPARE(tick.entry, QStringLiteral("tvP"));
        QCOMPARE(probe->ask(QStringLiteral("hangup")), QStringLiteral("1\t"));
        // Checked right away with no polling: the route is already gone when the hangup reply
        // arrives.
        QVERIFY(!tickOf(*probe).connected);

        // The entry "no such link" holds spaces, yet it reaches `ip` as one argument; `ip` fails,
        // so the reply is "0" with a message naming the exit code.
        const QStringList failed = probe->askFields(QStringLiteral("dial no such link"));
        QCOMPARE(failed.value(0), QStringLiteral("0"));
        QVERIFY2(failed.value(1).contains(QStringLiteral("exit code")), qPrintable(failed.value(1)));
    }
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // The role is chosen from the first argument before QTest sees the arguments; the probe gets
    // everything after it, and the echo server gets its port from the second.
    if (arguments.value(1) == u"--probe") {
        return runInterfacesProbe(arguments.mid(2));
    }
    if (arguments.value(1) == u"--echo") {
        return runUdpEcho(quint16(arguments.value(2).toUInt()));
    }
    TestInterfacesBackend test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_interfacesbackend.moc"
