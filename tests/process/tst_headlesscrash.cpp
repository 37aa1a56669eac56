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

    void aRestartWhileTheConnectionStaysUpGoesOnWithTheInterruptedRow()
    {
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
        // Traffic goes on while no program counts it.
        profile.network.setCounters(5 * Megabyte, 0);

        HeadlessProgram second = profile.program();
        QVERIFY(second.start());
        QVERIFY2(second.waitForOutput(CrashRecovery::enteredMessage()), qPrintable(second.output()));
        profile.network.setCounters(6 * Megabyte, 0);
        const std::optional<SessionRow> resumed = profile.mirroredWhen(
            [](const SessionRow& row) { return row.TotalSessionData.value_or(0) >= 5.0; });
        QVERIFY2(resumed, qPrintable(second.output()));
        QCOMPARE(resumed->key(), mirrored->key());
        const qint64 downSeconds = sinceKill.elapsed() / 1000;
        QCOMPARE(second.endWith(SIGTERM), 0);

        UsageLog log;
        log.open(profile.logPath(), Key);
        QCOMPARE(log.rowCount(), 1);
        const std::optional<SessionRow> row = log.row(mirrored->key());
        QCOMPARE(row->TotalSessionData, 5.0);
        // The seconds between the kill and the restart count: the row began before the kill.
        QVERIFY2(*row->TotalSessionTime * 3600 >= double(downSeconds - 1),
                 qPrintable(QStringLiteral("%1 s stored, %2 s since the kill")
                                .arg(*row->TotalSessionTime * 3600)
                                .arg(downSeconds)));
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
