/*
 * Tests what start-up does after the program ended mid-session without running its exit steps. A
 * MonitorRig records sessions, a SessionMirror in the settings keeps a running copy of the open
 * session's figures, and DatabaseBackup keeps a copy of the usage log beside it. On restart,
 * recovery completes or adds the session row from the mirror, keeping the larger value of each
 * figure. It also restores a damaged log from its backup when one exists and announces what it
 * did. The mirror stays marked until the first tick after start-up. Helpers set the clock and
 * network to build an ended session, a crashed one, and a damaged log file.
 */
#include "MonitorRig.h"
#include "session/CrashRecovery.h"
#include "session/SessionMirror.h"
#include "storage/usagelog/DatabaseBackup.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace taviro;

namespace {

// Bytes in a megabyte, so 2 * Megabyte received appears as 2.0 in a row's data.
constexpr quint64 Megabyte = 1048576;
const QDate Today(2026, 3, 14);
const QString Key = QStringLiteral("Rb8Vq-Ge");

// A session from 9:00:00 to 9:00:10, ended normally, so that a backup exists.
void recordEndedSession(MonitorRig& rig)
{
    rig.clock.setNow(QDateTime(Today, QTime(9, 0, 0)));
    rig.network.connect(MonitorRig::Account);
    rig.tickAfter(0);
    rig.network.disconnect();
    rig.tickAfter(10);
}

// A session from 10:00:00 that has run for `seconds` with 2 MB received, then the program is
// gone without its exit steps.
void crashDuringSession(MonitorRig& rig, int seconds)
{
    rig.clock.setNow(QDateTime(Today, QTime(10, 0, 0)));
    rig.network.connect(MonitorRig::Account);
    rig.tickAfter(0);
    // The counters are set after the first tick, so the full 2 MB counts as session traffic.
    rig.network.setCounters(2 * Megabyte, 0);
    // The rig is then left as it is, with no disconnect and no exit steps.
    rig.tickFor(seconds);
}

void damage(const QString& path)
{
    // Overwrites the file with 8192 bytes of x so it can no longer be opened as a log.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(8192, 'x'));
}

QStringList filesBeside(const QString& path, const QString& pattern)
{
    const QFileInfo info(path);
    // Lists files in the same directory whose names are the given file's name followed by the
    // pattern, for example name.damaged-*.
    return info.dir().entryList({info.fileName() + pattern}, QDir::Files);
}

} // namespace

class TestCrashRecovery : public QObject
{
    Q_OBJECT

private slots:
    void completesTheRunningRowAndKeepsTheLog()
    {
        MonitorRig rig;
        recordEndedSession(rig);
        crashDuringSession(rig, 3);
        // Stored after the last backup: a crash must not take it away.
        const SessionRow missed{
            Today, QTime(6, 0, 0), 1.0, 5.0, QTime(7, 0, 0), MonitorRig::Account, Supervision::World};
        rig.log().addRow(missed);
        rig.network.disconnect();
        // Start-up runs the recovery with the network already down, so the recovered session
        // cannot go on.
        rig.startProgram();

        QCOMPARE(rig.prompts.count(CrashRecovery::enteredMessage()), 1);
        QCOMPARE(rig.prompts.messages().size(), 1);
        const std::optional<SessionRow> recovered = rig.row(Today, QTime(10, 0, 0));
        // Three seconds expressed in hours, from the three seconds crashDuringSession ticked.
        QCOMPARE(recovered->TotalSessionTime, 3 / 3600.0);
        QCOMPARE(recovered->TotalSessionData, 2.0);
        QCOMPARE(recovered->TimeLogOff, QTime(10, 0, 3));
        QCOMPARE(rig.row(Today, QTime(6, 0, 0)), missed);
        QVERIFY(rig.row(Today, QTime(9, 0, 0)));
        QCOMPARE(rig.log().rowCount(), 3);
        // Kept for the first tick, which could go on with the segment; offline, it ends it.
        QVERIFY(SessionMirror(*rig.settings).isMarked());
        rig.tickAfter(1);
        QVERIFY(!SessionMirror(*rig.settings).isMarked());

        // The backup already holds the recovered row, so it was refreshed after recovery.
        UsageLog backup;
        backup.open(DatabaseBackup::backupPathFor(rig.app().startup().databasePath()), Key);
        QCOMPARE(backup.row({Today, QTime(10, 0, 0)}), recovered);
        backup.close();

        // A second start-up finds nothing to recover: there is no new message and the log still
        // has three rows.
        rig.startProgram();
        QCOMPARE(rig.prompts.messages().size(), 1);
        QCOMPARE(rig.log().rowCount(), 3);
    }

    void keepsTheFurtherOfTheRowAndTheMirror_data()
    {
        QTest::addColumn<double>("storedHours");
        QTest::addColumn<double>("storedMegabytes");
        QTest::addColumn<double>("mirroredHours");
        QTest::addColumn<double>("mirroredMegabytes");
        // Each figure is recovered separately as the larger of the stored row and the mirror.
        // Every case therefore ends at 0.5 hours and 3 MB, including the mixed one.
        QTest::newRow("the row got further") << 0.5 << 3.0 << 0.25 << 2.0;
        QTest::newRow("the mirror got further") << 0.25 << 2.0 << 0.5 << 3.0;
        QTest::newRow("each in one figure") << 0.5 << 2.0 << 0.25 << 3.0;
    }

    void keepsTheFurtherOfTheRowAndTheMirror()
    {
        QFETCH(double, storedHours);
        QFETCH(double, storedMegabytes);
        QFETCH(double, mirroredHours);
        QFETCH(double, mirroredMegabytes);
        MonitorRig rig;
        crashDuringSession(rig, 3);
        const SessionKey key{Today, QTime(10, 0, 0)};
        SessionRow stored = *rig.row(key.Date, key.TimeLogOn);
        stored.TotalSessionTime = storedHours;
        stored.TotalSessionData = storedMegabytes;
        QVERIFY(rig.log().updateRow(key, stored));
        SessionMirror(*rig.settings)
            .update(mirroredHours, mirroredMegabytes, QTime(10, 30, 0), Supervision::World);
        rig.network.disconnect();
        rig.startProgram();

        const std::optional<SessionRow> recovered = rig.row(key.Date, key.TimeLogOn);
        QCOMPARE(recovered->TotalSessionTime, 0.5);
        QCOMPARE(recovered->TotalSessionData, 3.0);
    }

    void addsTheRowWhenTheLogLacksIt()
    {
        MonitorRig rig;
        SessionMirror mirror(*rig.settings);
        // With no row in the log, a marked mirror alone adds the session. The row's account,
        // figures, log-off time and last field all come from the mirror.
        mirror.markStarted(QDateTime(Today, QTime(11, 0, 0)), QStringLiteral("Bobs Mobile"),
                           QStringLiteral("ann"));
        mirror.update(0.25, 1.5, QTime(11, 15, 0), QStringLiteral("ann"));
        rig.startProgram();
        QCOMPARE(rig.row(Today, QTime(11, 0, 0)),
                 (SessionRow{Today, QTime(11, 0, 0), 0.25, 1.5, QTime(11, 15, 0),
                             QStringLiteral("Bobs Mobile"), QStringLiteral("ann")}));
        QCOMPARE(rig.prompts.count(CrashRecovery::enteredMessage()), 1);
    }

    void restoresTheBackupWhenTheLogIsBeyondRepair()
    {
        MonitorRig rig;
        recordEndedSession(rig);
        crashDuringSession(rig, 4);
        const QString path = rig.app().startup().databasePath();
        rig.log().close();
        damage(path);
        rig.startProgram();

        // Start-up puts the backup in the damaged log's place; the session then goes into it.
        QVERIFY(
            rig.prompts.messages().constFirst().text.contains(QStringLiteral("restored from its backup")));
        QCOMPARE(rig.prompts.count(CrashRecovery::enteredMessage()), 1);
        QVERIFY(rig.log().isOpen());
        QVERIFY(rig.row(Today, QTime(9, 0, 0)));
        const std::optional<SessionRow> recovered = rig.row(Today, QTime(10, 0, 0));
        QCOMPARE(recovered->TotalSessionTime, 4 / 3600.0);
        QCOMPARE(recovered->TimeLogOff, QTime(10, 0, 4));
        // The damaged file is kept beside the log under a .damaged- name.
        QCOMPARE(filesBeside(path, QStringLiteral(".damaged-*")).size(), 1);
        rig.network.disconnect();
        // Once offline, the first tick clears the mirror, as it does after a normal recovery.
        rig.tickAfter(1);
        QVERIFY(!SessionMirror(*rig.settings).isMarked());
    }

    void leavesTheMirrorWithoutABackup()
    {
        MonitorRig rig;
        crashDuringSession(rig, 2);
        const QString path = rig.app().startup().databasePath();
        rig.log().close();
        // Without a backup the damaged log cannot be restored. Recovery then shows neither message
        // and leaves the mirror marked.
        QVERIFY(!QFile::exists(DatabaseBackup::backupPathFor(path)));
        damage(path);
        rig.startProgram();
        QCOMPARE(rig.prompts.count(CrashRecovery::restoredMessage()), 0);
        QCOMPARE(rig.prompts.count(CrashRecovery::enteredMessage()), 0);
        QVERIFY(SessionMirror(*rig.settings).isMarked());
    }
};

QTEST_GUILESS_MAIN(TestCrashRecovery)
#include "tst_crashrecovery.moc"
