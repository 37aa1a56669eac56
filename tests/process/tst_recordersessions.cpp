// The recorder as a real process on a log of a million rows: a session ends and the next starts
// a second later while the backup of the first is still being written.
#include "CachedUsageLog.h"
#include "HeadlessProgram.h"
#include "MirroredSegment.h"
#include "SimulatedNetwork.h"
#include "TempProfile.h"
#include "session/SessionMirror.h"
#include "storage/SettingsStore.h"
#include "storage/settings/OptionsSettings.h"
#include "storage/usagelog/UsageLog.h"
#include "storage/usagelog/UsageLogFiles.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTest>

#include <csignal>

using namespace taviro;

namespace {

constexpr quint64 Megabyte = 1048576;
const QString Account = QStringLiteral("Home ISP");
const QString Key = QStringLiteral("Rb8Vq-Ge");
constexpr qint64 CachedRows = 1'000'000;

// Eight half-hour sessions a day from 1 January 1900 on, in the order of their keys.
SessionRow PastRow(qint64 number)
{
    const QTime on(int(number % 8) * 3, 0);
    return {QDate(1900, 1, 1).addDays(number / 8),
            on,
            0.5,
            12.5,
            on.addSecs(1800),
            Account,
            QStringLiteral("World")};
}

bool Reached(const SessionRow& row, double megabytes, double seconds)
{
    return row.TotalSessionData.value_or(0) >= megabytes &&
           row.TotalSessionTime.value_or(0) * 3600 >= seconds - 0.01;
}

} // namespace

class TestRecorderSessions : public QObject
{
    Q_OBJECT

private slots:
    void aSessionThatStartsDuringTheBackupLosesNothing()
    {
        TempProfile folder;
        SimulatedNetwork network{folder.filePath(QStringLiteral("simulation.json")), {Account}};
        SettingsStore settings{folder.filePath(QStringLiteral("settings.db"))};
        const QString logPath = folder.filePath(QStringLiteral("Taviro3.mdb"));
        QVERIFY(QFile::copy(cachedUsageLog(QStringLiteral("sessions"), CachedRows, PastRow), logPath));
        QFile::setPermissions(logPath, QFile::ReadOwner | QFile::WriteOwner);
        // As a clean exit leaves it: the start need not read the whole file.
        OptionsSettings(settings).setUsageLogClosed(UsageLogFiles::fingerprint(logPath));
        network.connect(Account, 0, 0);
        HeadlessProgram program(QStringLiteral(TAVIRO_BINARY), folder.path(), network.path());
        QVERIFY(program.start());
        const auto mirroredWhen = [&settings](const std::function<bool(const SessionRow&)>& done) {
            return mirroredSegmentWhen(settings, done, 60'000);
        };

        QVERIFY2(mirroredWhen([](const SessionRow& row) { return Reached(row, 0, 1); }),
                 qPrintable(program.output()));
        network.setCounters(5 * Megabyte, 0);
        const std::optional<SessionRow> first =
            mirroredWhen([](const SessionRow& row) { return Reached(row, 5.0, 2); });
        QVERIFY(first);
        network.disconnect();
        // The session has ended and the backup of the whole log has begun on its own thread.
        const QDeadlineTimer ended(60'000);
        while (SessionMirror(settings).isMarked() && !ended.hasExpired()) {
            QTest::qWait(20);
        }
        QVERIFY(!SessionMirror(settings).isMarked());
        QTest::qWait(1000);
        network.connect(Account, 0, 0);
        // The new session counts from the counters its first tick reads.
        const std::optional<SessionRow> started =
            mirroredWhen([&first](const SessionRow& row) { return row.key() != first->key(); });
        QVERIFY2(started, qPrintable(program.output()));
        network.setCounters(3 * Megabyte, Megabyte);
        const std::optional<SessionRow> second = mirroredWhen(
            [&first](const SessionRow& row) { return row.key() != first->key() && Reached(row, 3.0, 3); });
        QVERIFY2(second, qPrintable(program.output()));
        QCOMPARE(program.endWith(SIGTERM, 120'000), 0);
        QVERIFY2(!program.output().contains(QStringLiteral("error"), Qt::CaseInsensitive),
                 qPrintable(program.output()));

        UsageLog log;
        log.open(logPath, Key);
        QCOMPARE(log.rowCount(), CachedRows + 2);
        const std::optional<SessionRow> firstRow = log.row(first->key());
        QVERIFY(firstRow && firstRow->TimeLogOff);
        // Every byte, and every second from the key to the log-off time.
        QCOMPARE(firstRow->TotalSessionData, 5.0);
        QCOMPARE(qRound64(*firstRow->TotalSessionTime * 3600),
                 first->key().TimeLogOn.secsTo(*firstRow->TimeLogOff));
        const std::optional<SessionRow> secondRow = log.row(second->key());
        QVERIFY(secondRow && secondRow->TimeLogOff);
        // "LogData" counts what was received.
        QCOMPARE(secondRow->TotalSessionData, 3.0);
        QCOMPARE(qRound64(*secondRow->TotalSessionTime * 3600),
                 second->key().TimeLogOn.secsTo(*secondRow->TimeLogOff));
    }
};

QTEST_GUILESS_MAIN(TestRecorderSessions)
#include "tst_recordersessions.moc"
