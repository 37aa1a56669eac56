#include "MockClock.h"
#include "MockClockDriver.h"
#include "net/ConnectionLayerFactory.h"
#include "net/SimulatedConnectionLayer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace taviro;

namespace {

const QString HomeIsp = QStringLiteral("Home ISP");
const QString BobsMobile = QStringLiteral("Bob's Mobile");

} // namespace

// The simulated backend through the operations every backend shares: detection and its side
// effects, counters that never run backwards, dialling and the hang-up wait.
class TestSimulatedBackend : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_file;
    MockClock m_clock;
    std::unique_ptr<SimulatedConnectionLayer> m_layer;

    void writeRaw(const QByteArray& content)
    {
        QSaveFile file(m_file);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        QVERIFY(file.commit());
    }

    void writeState(const QString& connected, qint64 rx = 0, qint64 tx = 0)
    {
        const QJsonObject object{{QStringLiteral("entries"), QJsonArray{HomeIsp, BobsMobile}},
                                 {QStringLiteral("connected"), connected},
                                 {QStringLiteral("rx"), rx},
                                 {QStringLiteral("tx"), tx}};
        writeRaw(QJsonDocument(object).toJson());
    }

    QJsonObject readState() const
    {
        QFile file(m_file);
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                              : QJsonObject();
    }

    // What a monitor tick does with the layer: detect, then read both counters.
    std::array<quint64, 2> tick()
    {
        m_layer->isConnected();
        const quint64 received = m_layer->getBytesTransferred(true);
        return {received, m_layer->getBytesTransferred(false)};
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_file = m_dir.filePath(QStringLiteral("simulation.json"));
        QFile::remove(m_file);
        m_clock = MockClock();
        ConnectionOptions options;
        options.simulationFile = m_file;
        m_layer = std::make_unique<SimulatedConnectionLayer>(options, m_clock);
    }

    void detection_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("entryName");
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("failure");

        const QStringList both{HomeIsp, BobsMobile};
        QTest::newRow("no file") << QByteArray() << QStringList() << false << QString() << QString() << false;
        QTest::newRow("offline")
            << QByteArray("{\"entries\": [\"Home ISP\", \"Bob's Mobile\"], \"connected\": \"\"}") << both
            << false << QString() << QString() << false;
        QTest::newRow("connected absent") << QByteArray("{\"entries\": [\"Home ISP\"]}")
                                          << QStringList{HomeIsp} << false << QString() << QString() << false;
        QTest::newRow("apostrophe kept in the entry, removed from the account")
            << QByteArray("{\"entries\": [\"Home ISP\", \"Bob's Mobile\"], \"connected\": \"Bob's Mobile\", "
                          "\"rx\": 5}")
            << both << true << BobsMobile << QStringLiteral("Bobs Mobile") << false;
        QTest::newRow("name trimmed")
            << QByteArray("{\"entries\": [\" Home ISP \"], \"connected\": \" Home ISP \"}")
            << QStringList{QStringLiteral(" Home ISP ")} << true << HomeIsp << HomeIsp << false;
        QTest::newRow("truncated") << QByteArray("{\"entries\": [\"Home ISP\"], \"connec") << QStringList()
                                   << false << QString() << QString() << true;
        QTest::newRow("not an object")
            << QByteArray("[1, 2]") << QStringList() << false << QString() << QString() << true;
        QTest::newRow("entries not names") << QByteArray("{\"entries\": [1], \"connected\": \"1\"}")
                                           << QStringList() << false << QString() << QString() << true;
        QTest::newRow("negative counter")
            << QByteArray("{\"entries\": [\"A\"], \"connected\": \"A\", \"rx\": -5}") << QStringList()
            << false << QString() << QString() << true;
        QByteArray large("{\"entries\": [\"A\"], \"connected\": \"A\"}");
        large.append(QByteArray(100 * 1024, ' '));
        QTest::newRow("larger than such a file can be")
            << large << QStringList() << false << QString() << QString() << true;
        QTest::newRow("fractional counter")
            << QByteArray("{\"entries\": [\"A\"], \"connected\": \"A\", \"tx\": 1.5}") << QStringList()
            << false << QString() << QString() << true;
    }

    void detection()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, entries);
        QFETCH(bool, connected);
        QFETCH(QString, entryName);
        QFETCH(QString, account);
        QFETCH(bool, failure);
        if (!content.isEmpty()) {
            writeRaw(content);
        }
        QSignalSpy failures(m_layer.get(), &ConnectionLayer::detectionFailed);

        QCOMPARE(m_layer->listEntries(), entries);
        QCOMPARE(m_layer->isConnected(), connected);
        QCOMPARE(m_layer->active().handle.isEmpty(), !connected);
        QCOMPARE(m_layer->active().entryName, entryName);
        QCOMPARE(m_layer->active().account, account);
        QCOMPARE(failures.size(), failure ? 1 : 0);
        if (!failures.isEmpty()) {
            QCOMPARE(failures.first().at(0).toString(), ConnectionLayer::detectionErrorMessage());
            QVERIFY(failures.first().at(1).toString().contains(m_file));
        }
    }

    void goingOfflineClearsTheHandleAndKeepsTheNames()
    {
        writeState(BobsMobile);
        QVERIFY(m_layer->isConnected());
        writeState(QString());
        QVERIFY(!m_layer->isConnected());
        QVERIFY(m_layer->active().handle.isEmpty());
        QCOMPARE(m_layer->active().entryName, BobsMobile);
        QCOMPARE(m_layer->active().account, QStringLiteral("Bobs Mobile"));
    }

    void detectionFailureIsReportedOncePerRun()
    {
        QSignalSpy failures(m_layer.get(), &ConnectionLayer::detectionFailed);
        writeRaw("{");
        for (int i = 0; i < 5; ++i) {
            QVERIFY(!m_layer->isConnected());
        }
        QCOMPARE(failures.size(), 1);

        writeState(HomeIsp);
        QVERIFY(m_layer->isConnected());
        writeRaw("{");
        // A few missed readings keep the connection as it was; a file that stays malformed ends it.
        for (int i = 0; i < 5; ++i) {
            QVERIFY(m_layer->isConnected());
        }
        QVERIFY(!m_layer->isConnected());
        QVERIFY(!m_layer->isConnected());
        QCOMPARE(failures.size(), 2);
        QVERIFY(m_layer->active().handle.isEmpty());
    }

    // A writer caught halfway: the connection and its counters stay, and the bytes of that second
    // come with the next good reading.
    void aMalformedReadingWhileOnlineIsAMissedReading()
    {
        writeState(HomeIsp, 1000, 10);
        QCOMPARE(tick(), (std::array<quint64, 2>{1000, 10}));
        const QString handle = m_layer->active().handle;
        writeRaw("{\"entries\": [\"Home ISP\"], \"connec");
        QCOMPARE(tick(), (std::array<quint64, 2>{1000, 10}));
        QCOMPARE(m_layer->active().handle, handle);
        QVERIFY(m_layer->active().countersKnown);
        writeState(HomeIsp, 5000, 20);
        QCOMPARE(tick(), (std::array<quint64, 2>{5000, 20}));
        QCOMPARE(m_layer->active().handle, handle);
    }

    void countersAreSixtyFourBitAndKeepTheirLastValuesOnceGone()
    {
        const qint64 beyond32Bits = 6000000000;
        writeState(HomeIsp, beyond32Bits, 2048);
        QCOMPARE(tick(), (std::array<quint64, 2>{quint64(beyond32Bits), 2048}));
        writeState(HomeIsp, beyond32Bits + 1000, 4096);
        QCOMPARE(tick(), (std::array<quint64, 2>{quint64(beyond32Bits + 1000), 4096}));

        // The connection drops; the file's counters no longer belong to it.
        writeState(QString(), 0, 0);
        QCOMPARE(tick(), (std::array<quint64, 2>{quint64(beyond32Bits + 1000), 4096}));
        QCOMPARE(m_layer->active().lastByteCounts,
                 (std::array<quint64, 2>{quint64(beyond32Bits + 1000), 4096}));
    }

    void aCounterResetWhileConnectedContinuesFromTheLastValue()
    {
        writeState(HomeIsp, 10000, 500);
        QCOMPARE(tick(), (std::array<quint64, 2>{10000, 500}));
        // The device was recreated: its counters restart near zero.
        writeState(HomeIsp, 300, 20);
        QCOMPARE(tick(), (std::array<quint64, 2>{10300, 520}));
        writeState(HomeIsp, 800, 20);
        QCOMPARE(tick(), (std::array<quint64, 2>{10800, 520}));
    }

    void aNewConnectionStartsFromItsOwnCounters()
    {
        writeState(HomeIsp, 10000, 500);
        tick();
        writeState(QString(), 10000, 500);
        tick();
        writeState(BobsMobile, 100, 7);
        QCOMPARE(tick(), (std::array<quint64, 2>{100, 7}));
    }

    void dialSetsTheConnectedEntryAndKeepsTheRest()
    {
        writeState(QString(), 1234, 56);
        const DialResult result = m_layer->dialAccount(BobsMobile);
        QVERIFY2(result.ok, qPrintable(result.message));
        const QJsonObject saved = readState();
        QCOMPARE(saved.value(u"connected").toString(), BobsMobile);
        QCOMPARE(saved.value(u"rx").toInteger(), 1234);
        QCOMPARE(saved.value(u"entries").toArray().size(), 2);
        QVERIFY(m_layer->isConnected());
        QCOMPARE(m_layer->active().entryName, BobsMobile);
    }

    void dialFailures_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("entry");
        QTest::newRow("unknown entry")
            << QByteArray("{\"entries\": [\"Home ISP\"], \"connected\": \"\"}") << QStringLiteral("Nowhere");
        QTest::newRow("no file") << QByteArray() << HomeIsp;
        QTest::newRow("malformed file") << QByteArray("{\"entries\": [") << HomeIsp;
    }

    void dialFailures()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, entry);
        if (!content.isEmpty()) {
            writeRaw(content);
        }
        const DialResult result = m_layer->dialAccount(entry);
        QVERIFY(!result.ok);
        QVERIFY(!result.message.isEmpty());
        QFile file(m_file);
        QCOMPARE(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), content);
    }

    void hangUpEndsTheConnectionAfterThreeSeconds()
    {
        writeState(BobsMobile);
        QVERIFY(m_layer->isConnected());
        MockClockDriver driver(m_clock);
        driver.start();
        QSignalSpy started(m_layer.get(), &ConnectionLayer::disconnectStarted);
        QSignalSpy finished(m_layer.get(), &ConnectionLayer::disconnectFinished);

        const HangUpResult result = m_layer->disconnectActive();
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(readState().value(u"connected").toString(), QString());
        // The wait is measured on the clock, which moves only while the layer waits on it.
        QCOMPARE(m_clock.monotonicMs(), 3000);
        QCOMPARE(started.size(), 1);
        QCOMPARE(finished.size(), 1);
        QVERIFY(!m_layer->isConnected());
    }

    void hangUpLeavesAnotherEntryAlone()
    {
        writeState(HomeIsp);
        QVERIFY(m_layer->isConnected());
        MockClockDriver driver(m_clock);
        driver.start();
        QVERIFY(m_layer->hangUpActiveConnection(BobsMobile).ok);
        QCOMPARE(readState().value(u"connected").toString(), HomeIsp);
        QCOMPARE(m_clock.monotonicMs(), 3000);
    }

    void aConnectionThatRefusesToHangUpKeepsTheWaitGoing()
    {
        writeState(HomeIsp);
        QVERIFY(m_layer->isConnected());
        MockClockDriver driver(m_clock);
        driver.start();
        // The line stays up whatever the hang-up wrote, until it drops by itself at 10 seconds.
        int reassertions = 0;
        driver.onStep([&] {
            const QString wanted = m_clock.monotonicMs() >= 10000 ? QString() : HomeIsp;
            if (readState().value(u"connected").toString() != wanted) {
                writeState(wanted);
                reassertions += wanted.isEmpty() ? 0 : 1;
            }
        });

        QVERIFY(m_layer->hangUpActiveConnection().ok);
        QCOMPARE(reassertions, 1);
        // Three seconds, then a second at a time until the line dropped.
        QCOMPARE(m_clock.monotonicMs(), 10000);
        QVERIFY(!m_layer->isConnected());
    }

    void waitSecondsLetsEventsRunAndMeasuresOnTheMonotonicClock()
    {
        MockClockDriver driver(m_clock);
        driver.start();
        bool eventRan = false;
        QTimer::singleShot(0, this, [&] { eventRan = true; });
        // Midnight passes during the wait; only the monotonic clock counts.
        m_clock.setNow(QDateTime(QDate(2026, 3, 14), QTime(23, 59, 59)));
        m_layer->waitSeconds(2.5);
        QVERIFY(eventRan);
        QCOMPARE(m_clock.monotonicMs(), 3000);
        m_layer->waitSeconds(0);
        m_layer->waitSeconds(-1);
        QCOMPARE(m_clock.monotonicMs(), 3000);
    }

    void factoryFollowsTheSettingUnlessTheEnvironmentOverrides_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QByteArray>("environment");
        QTest::addColumn<QString>("backend");
        QTest::newRow("setting") << QStringLiteral("simulated") << QByteArray()
                                 << QStringLiteral("simulated");
        QTest::newRow("setting, any case")
            << QStringLiteral("Interfaces") << QByteArray() << QStringLiteral("interfaces");
        QTest::newRow("environment wins")
            << QStringLiteral("interfaces") << QByteArray("simulated") << QStringLiteral("simulated");
        QTest::newRow("environment wins again")
            << QStringLiteral("simulated") << QByteArray("interfaces") << QStringLiteral("interfaces");
    }

    void factoryFollowsTheSettingUnlessTheEnvironmentOverrides()
    {
        QFETCH(QString, setting);
        QFETCH(QByteArray, environment);
        QFETCH(QString, backend);
        if (environment.isEmpty()) {
            qunsetenv("TAVIRO_BACKEND");
        } else {
            qputenv("TAVIRO_BACKEND", environment);
        }
        const auto layer = createConnectionLayer(setting, ConnectionOptions(), m_clock);
        qunsetenv("TAVIRO_BACKEND");
        QCOMPARE(layer->backendName(), backend);
    }

    void simulationFileComesFromTheEnvironment()
    {
        writeState(BobsMobile);
        qputenv("TAVIRO_SIMULATION", m_file.toLocal8Bit());
        const auto layer = createConnectionLayer(QStringLiteral("simulated"), ConnectionOptions(), m_clock);
        qunsetenv("TAVIRO_SIMULATION");
        QCOMPARE(layer->listEntries(), (QStringList{HomeIsp, BobsMobile}));
        QVERIFY(layer->isConnected());
    }
};

QTEST_GUILESS_MAIN(TestSimulatedBackend)
#include "tst_simulatedbackend.moc"
