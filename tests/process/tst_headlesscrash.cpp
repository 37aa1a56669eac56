#include "HeadlessProgram.h"
#include "MirroredSegment.h"
#include "SimulatedNetwork.h"
#include "TempProfile.h"
#include "app/SingleInstance.h"
#include "base/SystemClock.h"
#include "session/CrashRecovery.h"
#include "session/SessionMirror.h"
#include "storage/SettingsStore.h"
#include "storage/settings/MirrorSettings.h"
#include "storage/usagelog/DatabaseBackup.h"
#include "storage/usagelog/UsageLog.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <csignal>
#include <functional>

using namespace taviro;

namespace {

constexpr quint64 Megabyte = 1048576;
const QString Account = QStringLiteral("Home ISP");
const QString Key = QStringLiteral("Rb8Vq-Ge");

// A profile folder with a simulated connection that is up, and the program's files in it.
struct Profile
{
    TempProfile folder;
    SimulatedNetwork network{folder.filePath(QStringLiteral("simulation.json")), {Account}};
    SettingsStore settings{folder.filePath(QStringLiteral("settings.db"))};

    QString logPath() const { return folder.filePath(QStringLiteral("Taviro3.mdb")); }
    HeadlessProgram program() const
    {
        return HeadlessProgram(QStringLiteral(TAVIRO_BINARY), folder.path(), network.path());
    }

    // The running segment as the program mirrors it, once `done` holds for it.
    std::optional<SessionRow> mirroredWhen(const std::function<bool(const SessionRow&)>& done)
    {
        return mirroredSegmentWhen(settings, done, 20'000);
    }

    std::optional<SessionRow> mirroredAfter(int seconds)
    {
        return mirroredWhen([seconds](const SessionRow& row) {
            return row.TotalSessionTime.value_or(0) * 3600 >= seconds - 0.01;
        });
    }

    bool locked() const { return QFile::exists(folder.filePath(QStringLiteral("taviro.lock"))); }

    std::optional<SessionRow> storedRow(const SessionKey& key) const
    {
        UsageLog log;
        log.open(logPath(), Key);
        return log.row(key);
    }
};

} // namespace

class TestHeadlessCrash : public QObject
{
    Q_OBJECT

private slots:
    void entersAKilledSessionOnceAndLosesNoRow()
    {
        Profile profile;
        profile.network.connect(Account, Megabyte, 0);
        HeadlessProgram first = profile.program();
        QVERIFY(first.start());
        QVERIFY(profile.mirroredAfter(1));
        // Stored while the session runs, after the last backup.
        const SessionRow missed{QDate(2026, 1, 2), QTime(8, 0, 0),         2.0, 10.0, QTime(10, 0, 0),
                                Account,           QStringLiteral("World")};
        {
            UsageLog log;
            log.open(profile.logPath(), Key);
            log.addRow(missed);
        }
        profile.network.setCounters(3 * Megabyte, 0);
        const std::optional<SessionRow> mirrored = profile.mirroredWhen(
            [](const SessionRow& row) { return row.TotalSessionData.value_or(0) >= 2.0; });
        QVERIFY(mirrored);
        // The row is in the log; its figures reach it once a minute, the mirror's every second.
        const std::optional<SessionRow> beforeKill = profile.storedRow(mirrored->key());
        QVERIFY(beforeKill);
        first.kill();
        profile.network.disconnect();

        HeadlessProgram second = profile.program();
        QVERIFY(second.start());
        QVERIFY2(second.waitForOutput(CrashRecovery::enteredMessage()), qPrintable(second.output()));
        QCOMPARE(second.endWith(SIGTERM), 0);
        QCOMPARE(second.output().count(QStringLiteral("terminated unexpectedly")), 1);

        const std::optional<SessionRow> recovered = profile.storedRow(mirrored->key());
        QVERIFY(recovered && recovered->TimeLogOff);
        QVERIFY(*recovered->TotalSessionTime >= *mirrored->TotalSessionTime);
        QCOMPARE(recovered->TotalSessionData, 2.0);
        QCOMPARE(profile.storedRow(missed.key()), missed);
        QVERIFY(!SessionMirror(profile.settings).isMarked());

        HeadlessProgram third = profile.program();
        QVERIFY(third.start());
        // Up once it holds the lock; its start-up (and any recovery) is over by then.
        QTRY_VERIFY_WITH_TIMEOUT(profile.locked(), 30'000);
        QCOMPARE(third.endWith(SIGTERM), 0);
        QVERIFY2(!third.output().contains(QStringLiteral("terminated unexpectedly")),
                 qPrintable(third.output()));
        QCOMPARE(profile.storedRow(missed.key()), missed);
        QCOMPARE(profile.storedRow(mirrored->key()), recovered);
    }

    // A restart goes on with the killed program's row only when the connection provably stayed up:
    // the same connection (its session) seen up at the restart's first second. Otherwise the killed
    // row ends at its last recorded second and the connection gets a row of its own.
    void aRestartGoesOnWithTheInterruptedRowOnlyWhileTheConnectionStayedUp_data()
    {
        QTest::addColumn<bool>("downAtRestart"); // the restarted program first sees no connection
        QTest::addColumn<bool>("sameLink");      // the connection up afterwards is the one killed under
        QTest::addColumn<bool>("resumed");
        QTest::newRow("up all along on the same link") << false << true << true;
        QTest::newRow("up at the restart on another link") << false << false << false;
        QTest::newRow("down at the restart, then the same link") << true << true << false;
        QTest::newRow("down at the restart, then another link") << true << false << false;
    }

    void aRestartGoesOnWithTheInterruptedRowOnlyWhileTheConnectionStayedUp()
    {
        QFETCH(bool, downAtRestart);
        QFETCH(bool, sameLink);
        QFETCH(bool, resumed);
        Profile profile;
        profile.network.connect(Account, Megabyte, 0);
        const QString session = profile.network.session();
        HeadlessProgram first = profile.program();
        QVERIFY(first.start());
        QVERIFY(profile.mirroredAfter(1));
        profile.network.setCounters(2 * Megabyte, 0);
        QVERIFY(profile.mirroredWhen(
            [](const SessionRow& row) { return row.TotalSessionData.value_or(0) >= 1.0; }));
        first.kill();
        QElapsedTimer sinceKill;
        sinceKill.start();
        const std::optional<SessionRow> atKill = SessionMirror(profile.settings).interruptedSession();
        QVERIFY(atKill);
        // Traffic goes on while no program counts it; the counters only grow in every case.
        if (downAtRestart) {
            profile.network.disconnect();
        } else {
            if (!sameLink) {
                profile.network.relink();
            }
            profile.network.setCounters(5 * Megabyte, 0);
        }

        HeadlessProgram second = profile.program();
        QVERIFY(second.start());
        QVERIFY2(second.waitForOutput(CrashRecovery::enteredMessage()), qPrintable(second.output()));
        if (downAtRestart) {
            // Its first ticks see no connection.
            QTest::qWait(5000);
            profile.network.connect(Account, 5 * Megabyte, 0, sameLink ? session : QString());
        }
        if (!resumed) {
            // The connection's own row first, counted from the counters it came up with.
            QVERIFY2(
                profile.mirroredWhen([&atKill](const SessionRow& row) { return row.key() != atKill->key(); }),
                qPrintable(second.output()));
        }
        profile.network.setCounters(6 * Megabyte, 0);
        const std::optional<SessionRow> running =
            profile.mirroredWhen([&atKill, resumed](const SessionRow& row) {
                return resumed ? row.TotalSessionData.value_or(0) >= 5.0
                               : row.key() != atKill->key() && row.TotalSessionData.value_or(0) >= 1.0;
            });
        QVERIFY2(running, qPrintable(second.output()));
        const qint64 downSeconds = sinceKill.elapsed() / 1000;
        QCOMPARE(second.endWith(SIGTERM), 0);

        UsageLog log;
        log.open(profile.logPath(), Key);
        const std::optional<SessionRow> killed = log.row(atKill->key());
        QVERIFY(killed && killed->TimeLogOff);
        if (resumed) {
            QCOMPARE(log.rowCount(), 1);
            QCOMPARE(killed->TotalSessionData, 5.0);
            // The seconds between the kill and the restart count: the row began before the kill.
            QVERIFY2(*killed->TotalSessionTime * 3600 >= double(downSeconds - 1),
                     qPrintable(QStringLiteral("%1 s stored, %2 s since the kill")
                                    .arg(*killed->TotalSessionTime * 3600)
                                    .arg(downSeconds)));
            return;
        }
        QCOMPARE(log.rowCount(), 2);
        QCOMPARE(killed->TotalSessionData, atKill->TotalSessionData);
        QCOMPARE(killed->TotalSessionTime, atKill->TotalSessionTime);
        QCOMPARE(*killed->TimeLogOff, killed->TimeLogOn.addSecs(qRound64(*killed->TotalSessionTime * 3600)));
        const std::optional<SessionRow> next = log.row(running->key());
        QVERIFY(next);
        QCOMPARE(next->TotalSessionData, 1.0);
        QVERIFY(next->TimeLogOn >= *killed->TimeLogOff);
    }

    // A second kill at a step of the start-up that enters the first kill's row (its backup
    // included) neither splits the session nor loses what the connection moved meanwhile.
    void aKillDuringTheRecoveryKeepsTheSessionWhole_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("row entered") << QStringLiteral("recovery-row-entered");
        QTest::newRow("backing up") << QStringLiteral("recovery-backing-up");
        QTest::newRow("backed up") << QStringLiteral("recovery-backed-up");
    }

    void aKillDuringTheRecoveryKeepsTheSessionWhole()
    {
        QFETCH(QString, step);
        Profile profile;
        profile.network.connect(Account, Megabyte, 0);
        HeadlessProgram first = profile.program();
        QVERIFY(first.start());
        QVERIFY(profile.mirroredAfter(1));
        profile.network.setCounters(2 * Megabyte, 0);
        const std::optional<SessionRow> mirrored = profile.mirroredWhen(
            [](const SessionRow& row) { return row.TotalSessionData.value_or(0) >= 1.0; });
        QVERIFY(mirrored);
        first.kill();
        QElapsedTimer sinceKill;
        sinceKill.start();
        profile.network.setCounters(4 * Megabyte, 0);

        HeadlessProgram second = profile.program();
        second.setEnvironmentValue(QStringLiteral("TAVIRO_PAUSE_AT"), step);
        QVERIFY(second.start());
        QVERIFY2(second.waitForOutput(QStringLiteral("paused at ") + step, 30'000),
                 qPrintable(second.output()));
        second.kill();
        profile.network.setCounters(6 * Megabyte, 0);

        HeadlessProgram third = profile.program();
        QVERIFY(third.start());
        QVERIFY2(third.waitForOutput(CrashRecovery::enteredMessage()), qPrintable(third.output()));
        profile.network.setCounters(7 * Megabyte, 0);
        const std::optional<SessionRow> resumed = profile.mirroredWhen(
            [](const SessionRow& row) { return row.TotalSessionData.value_or(0) >= 6.0; });
        QVERIFY2(resumed, qPrintable(third.output()));
        QCOMPARE(resumed->key(), mirrored->key());
        const qint64 downSeconds = sinceKill.elapsed() / 1000;
        QCOMPARE(third.endWith(SIGTERM), 0);

        UsageLog log;
        log.open(profile.logPath(), Key);
        QCOMPARE(log.rowCount(), 1);
        const std::optional<SessionRow> row = log.row(mirrored->key());
        QCOMPARE(row->TotalSessionData, 6.0);
        QVERIFY2(*row->TotalSessionTime * 3600 >= double(downSeconds - 1),
                 qPrintable(QStringLiteral("%1 s stored, %2 s since the first kill")
                                .arg(*row->TotalSessionTime * 3600)
                                .arg(downSeconds)));
    }

    // Settings found damaged after a kill lose the mirror's marker; the record beside them still
    // names the killed row, which gets its figures and its end.
    void aKillThenDamagedSettingsKeepTheRecordedFigures()
    {
        Profile profile;
        profile.network.connect(Account, 0, 0);
        HeadlessProgram first = profile.program();
        QVERIFY(first.start());
        QVERIFY(profile.mirroredAfter(1));
        profile.network.setCounters(3 * Megabyte, 0);
        QVERIFY(profile.mirroredWhen([](const SessionRow& row) {
            return row.TotalSessionData.value_or(0) >= 3.0 && row.TotalSessionTime.value_or(0) * 3600 >= 3;
        }));
        first.kill();
        profile.network.disconnect();
        const std::optional<SessionRow> atKill = SessionMirror(profile.settings).interruptedSession();
        QVERIFY(atKill);
        const QString settingsPath = profile.folder.filePath(QStringLiteral("settings.db"));
        QFile::remove(settingsPath + QStringLiteral("-wal"));
        QFile::remove(settingsPath + QStringLiteral("-shm"));
        {
            QFile settings(settingsPath);
            QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
            settings.write(QByteArray(8192, 'x'));
        }

        HeadlessProgram second = profile.program();
        QVERIFY(second.start());
        QVERIFY2(second.waitForOutput(CrashRecovery::enteredMessage()), qPrintable(second.output()));
        QCOMPARE(second.endWith(SIGTERM), 0);

        const std::optional<SessionRow> row = profile.storedRow(atKill->key());
        QVERIFY(row);
        QCOMPARE(row->TotalSessionData, 3.0);
        QCOMPARE(row->TotalSessionTime, atKill->TotalSessionTime);
        QCOMPARE(row->ISPName, Account);
        QCOMPARE(row->TimeLogOff, row->TimeLogOn.addSecs(qRound64(*row->TotalSessionTime * 3600)));
    }

    // The figures of every second outlive a SIGKILL: what the program had counted up to its last
    // tick before the kill is in the log after the restart, at most the second since then is not.
    void aKillWhileOnlineLosesAtMostTheLastSecond()
    {
        Profile profile;
        profile.network.connect(Account, 0, 0);
        HeadlessProgram first = profile.program();
        QVERIFY(first.start());
        QVERIFY(profile.mirroredAfter(1));
        profile.network.setCounters(7 * Megabyte + 12345, 0);
        const std::optional<SessionRow> counted = profile.mirroredWhen([](const SessionRow& row) {
            return row.TotalSessionData.value_or(0) * Megabyte >= 7 * Megabyte + 12345;
        });
        QVERIFY(counted);
        // Killed just after a tick was seen to mirror its figures: the time since the segment
        // began, on the clock the program times it by, is what it had when it was killed.
        MirrorSettings mirror(profile.settings);
        const std::optional<qint64> startMs = mirror.startMonotonicMs();
        QVERIFY(startMs);
        const double seen = mirror.hours();
        const QDeadlineTimer deadline(20'000);
        while (mirror.hours() == seen && !deadline.hasExpired()) {
            QTest::qWait(5);
        }
        QVERIFY(mirror.hours() != seen);
        const double elapsedAtKill = double(SystemClock().monotonicMs() - *startMs) / 1000;
        first.kill();
        profile.network.disconnect();

        HeadlessProgram second = profile.program();
        QVERIFY(second.start());
        QVERIFY2(second.waitForOutput(CrashRecovery::enteredMessage()), qPrintable(second.output()));
        QCOMPARE(second.endWith(SIGTERM), 0);

        const std::optional<SessionRow> recovered = profile.storedRow(counted->key());
        QVERIFY(recovered && recovered->TimeLogOff);
        QCOMPARE(recovered->TotalSessionData, (7 * Megabyte + 12345) / double(Megabyte));
        QVERIFY2(*recovered->TotalSessionTime * 3600 >= elapsedAtKill - 1.0,
                 qPrintable(QStringLiteral("%1 s recorded, %2 s run")
                                .arg(*recovered->TotalSessionTime * 3600)
                                .arg(elapsedAtKill)));
    }

    void endsCleanlyOnSigterm()
    {
        Profile profile;
        profile.network.connect(Account, 0, 0);
        HeadlessProgram program = profile.program();
        QVERIFY(program.start());
        profile.network.setCounters(Megabyte, 0);
        const std::optional<SessionRow> mirrored = profile.mirroredAfter(2);
        QVERIFY(mirrored);
        QCOMPARE(program.endWith(SIGTERM), 0);

        const std::optional<SessionRow> row = profile.storedRow(mirrored->key());
        QVERIFY(row && row->TimeLogOff);
        QVERIFY(*row->TotalSessionTime >= *mirrored->TotalSessionTime);
        QVERIFY(!SessionMirror(profile.settings).isMarked());
        UsageLog backup;
        backup.open(DatabaseBackup::backupPathFor(profile.logPath()), Key);
        QCOMPARE(backup.row(mirrored->key()), row);
        QVERIFY(!QFile::exists(profile.folder.filePath(QStringLiteral("taviro.lock"))));
    }

    void letsASecondCopyGo()
    {
        Profile profile;
        HeadlessProgram first = profile.program();
        QVERIFY(first.start());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(profile.folder.filePath(QStringLiteral("taviro.lock"))),
                                 10'000);
        HeadlessProgram second = profile.program();
        QVERIFY(second.start());
        // Another copy records: the status the user unit does not restart on.
        QCOMPARE(second.waitForExit(), 4);
        QVERIFY(second.output().contains(SingleInstance::alreadyRunningMessage()));
        QCOMPARE(first.endWith(SIGTERM), 0);
    }
};

QTEST_GUILESS_MAIN(TestHeadlessCrash)
#include "tst_headlesscrash.moc"
