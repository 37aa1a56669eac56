#include "NamespacedRecorder.h"
#include "NetworkNamespace.h"
#include "VethPair.h"
#include "net/KernelName.h"

#include <QTest>

#include <csignal>

using namespace taviro;
using namespace taviro::VethPair;

// The real headless program on the interfaces backend inside a network namespace, on a veth link
// that carries only the test's traffic: the row it writes must hold exactly the bytes the
// kernel counted on the link while the program ran.
class TestHeadlessInterfaces : public QObject
{
    Q_OBJECT

private:
    QString m_unavailable;

private slots:
    void initTestCase()
    {
        m_unavailable = NetworkNamespace::unavailableReason();
        if (m_unavailable.isEmpty()) {
            NetworkNamespace::removeLeftovers();
        }
    }

    void theRowHoldsTheKernelsBytes_data()
    {
        QTest::addColumn<QByteArray>("name"); // the link's name in the kernel
        QTest::addColumn<bool>("recreated");  // deleted and made again between two ticks
        QTest::addColumn<int>("size");        // of the datagrams after that
        QTest::addColumn<int>("count");

        const QByteArray plain = SelfLink.toLatin1();
        QTest::newRow("one link") << plain << false << 1000 << 4;
        // The new link's counters start below the old ones.
        QTest::newRow("recreated, fewer bytes than before") << plain << true << 500 << 2;
        // The new link has already counted more than the old one had: only its ifindex tells.
        QTest::newRow("recreated, more bytes than before") << plain << true << 1400 << 12;
        QTest::newRow("a name that is not UTF-8") << QByteArray("tv\xff"
                                                                "A")
                                                  << false << 1000 << 4;
    }

    void theRowHoldsTheKernelsBytes()
    {
        if (!m_unavailable.isEmpty()) {
            QSKIP(qPrintable(m_unavailable));
        }
        QFETCH(QByteArray, name);
        QFETCH(bool, recreated);
        QFETCH(int, size);
        QFETCH(int, count);
        NetworkNamespace self(QStringLiteral("a"));
        NetworkNamespace peer(QStringLiteral("b"));
        QVERIFY(self.isValid() && peer.isValid() && isolate(self) && isolate(peer));
        QVERIFY(link(self, peer, name));
        auto echoer = startEcho(peer, EchoPort);
        auto probe = startProbe(self);
        QVERIFY(echoer && probe);

        const QString account = KernelName::fromKernel(name);
        NamespacedRecorder recorder(QStringLiteral(TAVIRO_BINARY), self);
        recorder.program().setEnvironmentValue(QStringLiteral("TAVIRO_BACKEND"),
                                               QStringLiteral("interfaces"));
        recorder.countBothDirections(account);
        const std::optional<std::array<quint64, 2>> atStart = kernelCounters(self, linkNamed(name));
        QVERIFY(atStart);
        QVERIFY(recorder.start());
        QVERIFY2(recorder.mirroredWhen([&](const SessionRow& row) { return row.ISPName == account; }),
                 qPrintable(recorder.program().output()));

        QVERIFY(echo(*probe, 1000, 5));
        QVERIFY(echo(*probe, 1400, 3));
        std::optional<std::array<quint64, 2>> now = kernelCounters(self, linkNamed(name));
        QVERIFY(now);
        quint64 expected = total(*now) - total(*atStart);
        QVERIFY(recorder.mirroredWhen(
            [&](const SessionRow& row) { return NamespacedRecorder::bytesOf(row) == expected; }));

        if (recreated) {
            // Held between two ticks, the program sees the link only before and after.
            recorder.program().sendSignal(SIGSTOP);
            QVERIFY(self.ip(words(QStringLiteral("link del %1").arg(SelfLink))));
            QVERIFY(link(self, peer, name));
            QVERIFY(echo(*probe, size, count));
            now = kernelCounters(self, linkNamed(name));
            QVERIFY(now);
            expected += total(*now);
            recorder.program().sendSignal(SIGCONT);
        } else {
            QVERIFY(echo(*probe, size, count));
            now = kernelCounters(self, linkNamed(name));
            QVERIFY(now);
            expected = total(*now) - total(*atStart);
        }
        const std::optional<SessionRow> mirrored = recorder.mirroredWhen(
            [&](const SessionRow& row) { return NamespacedRecorder::bytesOf(row) == expected; });
        QVERIFY2(mirrored, qPrintable(QStringLiteral("%1 bytes counted by the kernel").arg(expected)));

        const std::optional<QList<SessionRow>> rows = recorder.rowsAfterExit();
        QVERIFY2(rows, qPrintable(recorder.program().output()));
        QCOMPARE(rows->size(), 1);
        const SessionRow& row = rows->first();
        QCOMPARE(row.ISPName, account);
        QCOMPARE(row.key(), mirrored->key());
        QVERIFY(row.TimeLogOff);
        QCOMPARE(NamespacedRecorder::bytesOf(row), expected);
    }
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (const std::optional<int> helper = runNamespaceHelper(app.arguments())) {
        return *helper;
    }
    TestHeadlessInterfaces test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_headlessinterfaces.moc"
