/*
 * Builds and inspects a veth link between two network namespaces with the ip tool. link writes the
 * commands for the self end to a batch file, runs them in self, then configures the peer end with
 * separate ip calls and waits for the self end to come up. linkObject parses ip's JSON link
 * listing and serves both waitUntilUp, which polls operstate, and kernelCounters, which reads the
 * byte counters.
 */
#include "VethPair.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryFile>
#include <QTest>
#include <QThread>

namespace taviro::VethPair {

QStringList words(const QString& command)
{
    // Splits on single spaces and drops empty pieces, so doubled spaces give no empty arguments;
    // quoting is not understood.
    return command.split(u' ', Qt::SkipEmptyParts);
}

bool isolate(const NetworkNamespace& space)
{
    // all covers interfaces that exist now and default covers ones made later, such as the veth
    // end; the second is not set if the first fails.
    return space.sysctl(QStringLiteral("net.ipv6.conf.all.disable_ipv6=1")) &&
           space.sysctl(QStringLiteral("net.ipv6.conf.default.disable_ipv6=1"));
}

namespace {

// What "ip -j -s link show" says of the link named `name` (see linkNamed); empty when nothing.
QJsonObject linkObject(const NetworkNamespace& space, const QString& name)
{
    QProcess ip;
    // -j gives JSON and -s adds the stats64 block that kernelCounters reads.
    ip.start(QStringLiteral("ip"), {QStringLiteral("-n"), space.name(), QStringLiteral("-s"),
                                    QStringLiteral("-j"), QStringLiteral("link"), QStringLiteral("show")});
    // A timeout, crash or nonzero exit gives an empty object, as a missing name does.
    if (!ip.waitForFinished(20000) || ip.exitStatus() != QProcess::NormalExit || ip.exitCode() != 0) {
        return {};
    }
    // ip writes names as the kernel's bytes, which need not be UTF-8.
    const QJsonArray links =
        QJsonDocument::fromJson(QString::fromUtf8(ip.readAllStandardOutput()).toUtf8()).array();
    // The round trip through QString turned invalid bytes into replacement characters, the same
    // form linkNamed gives, so names compare equal; the first match wins.
    for (const QJsonValue& link : links) {
        if (link.toObject().value(u"ifname").toString() == name) {
            return link.toObject();
        }
    }
    return {};
}

} // namespace

bool waitUntilUp(const NetworkNamespace& space, const QString& name)
{
    // The deadline is checked only between polls, so one slow ip call can run past five seconds.
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        if (linkObject(space, name).value(u"operstate").toString() == u"UP") {
            return true;
        }
        QThread::msleep(20);
    }
    return false;
}

bool link(const NetworkNamespace& self, const NetworkNamespace& peer, const QByteArray& selfName)
{
    const QByteArray peerName = PeerLink.toLatin1();
    // Creating the pair also moves the peer end into `peer`; the permanent neighbour entry spares
    // ARP.
    const QList<QByteArray> selfCommands{
        "link add " + selfName + " address " + SelfMac.toLatin1() + " type veth peer name " + peerName +
            " address " + PeerMac.toLatin1() + " netns " + peer.name().toLatin1(),
        "addr add " + SelfAddress.toLatin1() + "/30 dev " + selfName,
        "neigh add " + PeerAddress.toLatin1() + " lladdr " + PeerMac.toLatin1() + " dev " + selfName +
            " nud permanent",
        "link set " + selfName + " up",
        "route add default via " + PeerAddress.toLatin1() + " dev " + selfName};
    // Through a file of commands: arguments are text, the name is bytes.
    QTemporaryFile batch;
    if (!batch.open()) {
        return false;
    }
    // One command per line; order matters, since the address must exist before the route through
    // PeerAddress can be added.
    batch.write(selfCommands.join('\n') + '\n');
    // Closing flushes the commands for ip to read; the file stays until `batch` is destroyed.
    batch.close();
    QString output;
    if (!NetworkNamespace::run(
            QStringLiteral("ip"),
            {QStringLiteral("-n"), self.name(), QStringLiteral("-batch"), batch.fileName()}, &output)) {
        QTest::qFail(qPrintable(QStringLiteral("ip -n %1 -batch: %2").arg(self.name(), output)), __FILE__,
                     __LINE__);
        return false;
    }
    // A veth end reports UP only once its peer is up too, so the wait comes last.
    return peer.ip(words(QStringLiteral("addr add %1/30 dev %2").arg(PeerAddress, PeerLink))) &&
           peer.ip(words(QStringLiteral("neigh add %1 lladdr %2 dev %3 nud permanent")
                             .arg(SelfAddress, SelfMac, PeerLink))) &&
           peer.ip(words(QStringLiteral("link set %1 up").arg(PeerLink))) &&
           waitUntilUp(self, linkNamed(selfName));
}

bool echo(ProbeProcess& probe, int size, int count)
{
    return probe.ask(
               QStringLiteral("echo %1 %2 %3 %4").arg(PeerAddress).arg(EchoPort).arg(size).arg(count)) ==
           QString::number(count);
}

std::optional<std::array<quint64, 2>> kernelCounters(const NetworkNamespace& space, const QString& name)
{
    const QJsonObject link = linkObject(space, name);
    if (link.isEmpty()) {
        return std::nullopt;
    }
    const QJsonObject statistics = link.value(u"stats64").toObject();
    // rx comes first and tx second; a missing field reads as 0.
    return std::array<quint64, 2>{quint64(statistics.value(u"rx").toObject().value(u"bytes").toInteger()),
                                  quint64(statistics.value(u"tx").toObject().value(u"bytes").toInteger())};
}

} // namespace taviro::VethPair
