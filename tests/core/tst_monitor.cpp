/*
 * Tests the Monitor's once-a-second loop end to end on a MonitorRig, whose simulated clock,
 * network counters, settings, system date and prompt queue take the machine's place. A tick that
 * finds the tracked connection up for the first time adds a running row to the usage log and marks
 * the session mirror. Each later tick rewrites that row's time and data from the counters, and the
 * tick that finds it gone completes the row with a log-off, clears the mirror and starts a backup.
 * Further cases cover midnight splits, the choice of byte counters, limit refreshes, system date
 * changes, wall clock jumps, a log that refuses writes, a repeated start second, a change of
 * connection entry and restarts after a crash. Session length follows elapsed ticks, not the wall
 * clock, and a row's log-off is its start plus its length.
 */
#include "MonitorRig.h"
#include "RecordingLimits.h"
#include "session/SessionMirror.h"
#include "session/SystemDateGuard.h"
#include "storage/usagelog/BackgroundBackup.h"
#include "storage/usagelog/DatabaseBackup.h"

#include "session/CrashRecovery.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

using namespace taviro;

namespace {

// The log counts data in megabytes of 1048576 bytes.
constexpr quint64 Megabyte = 1048576;
const QDate Today(2026, 3, 14);

// The log stores session time in hours, so this turns seconds into hours: seconds(3) is 3 / 3600.
double seconds(int count)
{
    return count / 3600.0;
}

} // namespace

class TestMonitor : public QObject
{
    Q_OBJECT

private slots:
    void recordsASessionFromOnlineToOffline()
    {
        MonitorRig rig;
        QSignalSpy online(&rig.app().monitor(), &Monitor::onlineChanged);
        QSignalSpy runningRow(&rig.app().recorder(), &SessionRecorder::runningRowChanged);
        // tickAfter(n) moves the clock on n seconds and then ticks. While offline, the tick at
        // 10:00:01 writes nothing.
        rig.tickAfter(1);
        QVERIFY(!rig.app().monitor().isOnline());
        QCOMPARE(rig.log().rowCount(), 0);

        // The connection starts at 1000 bytes received and 500 sent. These counts are the
        // baseline, so only later growth is session data.
        rig.network.connect(MonitorRig::Account, 1000, 500);
        rig.tickAfter(1); // 10:00:02
        QVERIFY(rig.app().monitor().isOnline());
        const QTime logOn(10, 0, 2);
        // The row is keyed by the time of the tick that first saw the connection, and it starts
        // with no length and no log-off.
        std::optional<SessionRow> row = rig.row(Today, logOn);
        QVERIFY(row);
        QCOMPARE(row->ISPName, MonitorRig::Account);
        QCOMPARE(row->User, Supervision::World);
        QVERIFY(!row->TotalSessionTime && !row->TimeLogOff);
        QVERIFY(SessionMirror(*rig.settings).isMarked());
        QCOMPARE(rig.app().recorder().runningRow(), (SessionKey{Today, logOn}));

        // 2 MB more received, one second later, puts 1 second and 2.0 MB in the running row, still
        // without a log-off.
        rig.network.setCounters(1000 + 2 * Megabyte, 500);
        rig.tickAfter(1);
        row = rig.row(Today, logOn);
        QCOMPARE(row->TotalSessionTime, seconds(1));
        QCOMPARE(row->TotalSessionData, 2.0);
        QVERIFY(!row->TimeLogOff);
        rig.tickAfter(1);
        QCOMPARE(rig.row(Today, logOn)->TotalSessionTime, seconds(2));
        QCOMPARE(rig.app().figures().number(UsagePeriod::Session, UsageKind::Data), 2.0);

        rig.network.disconnect();
        // The tick at 10:00:05 that finds the connection gone completes the row with 3 seconds and
        // unchanged data. It also clears the mirror, the running row and the session figures.
        rig.tickAfter(1); // 10:00:05
        QVERIFY(!rig.app().monitor().isOnline());
        row = rig.row(Today, logOn);
        QCOMPARE(row->TimeLogOff, QTime(10, 0, 5));
        QCOMPARE(row->TotalSessionTime, seconds(3));
        QCOMPARE(row->TotalSessionData, 2.0);
        QCOMPARE(rig.log().rowCount(), 1);
        QVERIFY(!SessionMirror(*rig.settings).isMarked());
        QVERIFY(!rig.app().recorder().runningRow());
        QVERIFY(!rig.app().recorder().session().start.isValid());
        QCOMPARE(rig.app().figures().number(UsagePeriod::Session, UsageKind::Time), 0.0);
        QCOMPARE(online.count(), 2);
        // Added, rewritten at the two ticks online, completed at the tick that found it gone.
        QCOMPARE(runningRow.count(), 4);
        // The last runningRowChanged carries the completed row as its first argument.
        QCOMPARE(runningRow.constLast().constFirst().value<SessionRow>(), *row);

        // The backup made at the session's end, on its own thread, holds the completed row.
        rig.log().backgroundBackup().waitUntilIdle();
        UsageLog backup;
        backup.open(DatabaseBackup::backupPathFor(rig.app().startup().databasePath()),
                    QStringLiteral("Rb8Vq-Ge"));
        QCOMPARE(backup.row({Today, logOn}), row);
        QCOMPARE(rig.prompts.messages().size(), 0);
    }

    void countsTheChosenByteCounters_data()
    {
        // LogData holds two characters, the first for received bytes and the second for sent. With
        // 3 MB received and 1 MB sent, "10" counts 3, "01" counts 1 and "11" counts 4.
        QTest::addColumn<QString>("logData");
        QTest::addColumn<double>("megabytes");
        // 3,145,728 bytes received and 1,048,576 sent in one and a half hours.
        QTest::newRow("received") << QStringLiteral("10") << 3.0;
        QTest::newRow("sent") << QStringLiteral("01") << 1.0;
        QTest::newRow("both") << QStringLiteral("11") << 4.0;
        QTest::newRow("none reads as received") << QStringLiteral("00") << 3.0;
    }

    void countsTheChosenByteCounters()
    {
        QFETCH(QString, logData);
        QFETCH(double, megabytes);
        MonitorRig rig;
        rig.settings->writeSetting(MonitorRig::Account, QStringLiteral("LogData"), logData);
        rig.network.connect(MonitorRig::Account, 5000, 7000);
        rig.tickAfter(0);
        rig.network.setCounters(5000 + 3 * Megabyte, 7000 + Megabyte);
        // 5400 seconds is 1.5 hours, counted for the row keyed at the rig's start of 10:00:00.
        rig.tickAfter(5400);
        const std::optional<SessionRow> row = rig.row(Today, QTime(10, 0, 0));
        QVERIFY(row);
        QCOMPARE(row->TotalSessionTime, 1.5);
        QCOMPARE(row->TotalSessionData, megabytes);
    }

    void splitsTheSessionAtMidnight()
    {
        // Starting at 23:59:58, the third tick lands on 00:00:00 and splits the session there.
        MonitorRig rig(QDateTime(Today, QTime(23, 59, 58)));
        rig.network.connect(MonitorRig::Account);
        rig.tickAfter(0);
        rig.network.setCounters(Megabyte, 0);
        rig.tickAfter(1);
        rig.tickAfter(1); // 00:00:00: the split
        const QDate tomorrow = Today.addDays(1);
        const std::optional<SessionRow> before = rig.row(Today, QTime(23, 59, 58));
        // The first row closes at midnight with its 2 seconds and 1 MB, and a new row opens at
        // 00:00:00 tomorrow.
        QCOMPARE(before->TimeLogOff, QTime(0, 0, 0));
        QCOMPARE(before->TotalSessionTime, seconds(2));
        QCOMPARE(before->TotalSessionData, 1.0);
        QVERIFY(rig.row(tomorrow, QTime(0, 0, 0)));
        QCOMPARE(rig.log().rowCount(), 2);
        // carried keeps what the closed part held, so the session figures continue from it instead
        // of restarting.
        QCOMPARE(rig.app().recorder().session().carried.hours, seconds(2));
        QCOMPARE(rig.app().recorder().session().carried.megabytes, 1.0);
        QCOMPARE(rig.app().recorder().runningRow(), (SessionKey{tomorrow, QTime(0, 0, 0)}));

        rig.network.setCounters(3 * Megabyte, 0);
        rig.tickAfter(2);
        const std::optional<SessionRow> after = rig.row(tomorrow, QTime(0, 0, 0));
        // Two seconds later the new row has its own 2 seconds and only the data since the split: 3
        // − 1 = 2 MB.
        QCOMPARE(after->TotalSessionTime, seconds(2));
        QCOMPARE(after->TotalSessionData, 2.0);
        QVERIFY(!after->TimeLogOff);
        // The display and the user's figures go on counting across the split.
        const UsageFigures& figures = rig.app().figures();
        QCOMPARE(figures.number(UsagePeriod::Session, UsageKind::Time), seconds(4));
        QCOMPARE(figures.number(UsagePeriod::Session, UsageKind::Data), 3.0);
        QCOMPARE(figures.userNumber(UsageKind::Time), seconds(4));
        QCOMPARE(figures.userNumber(UsageKind::Data), 3.0);
        // Later ticks leave the closed row untouched.
        QCOMPARE(before, rig.row(Today, QTime(23, 59, 58)));

        rig.network.disconnect();
        rig.tickAfter(1);
        QCOMPARE(rig.row(tomorrow, QTime(0, 0, 0))->TimeLogOff, QTime(0, 0, 3));
        // Going offline empties carried and makes a backup, as at the end of any session.
        QCOMPARE(rig.app().recorder().session().carried, CarriedUsage{});
        rig.log().backgroundBackup().waitUntilIdle();
        QVERIFY(QFile::exists(DatabaseBackup::backupPathFor(rig.app().startup().databasePath())));
    }

    void aSplitNeverCountsASecondTwice()
    {
        // Online from 23:59:10.000 until 00:00:53.000; the midnight tick comes at 00:00:00.600,
        // when the elapsed time rounds up to a second the clock has not reached yet.
        MonitorRig rig(QDateTime(Today, QTime(23, 59, 10)));
        rig.network.connect(MonitorRig::Account);
        rig.tickAfter(0);
        // 50.6 seconds after 23:59:10 is 00:00:00.600. The first row gets 50 seconds, not the
        // rounded 51, because its log-off is midnight.
        rig.clock.advanceMs(50600);
        rig.app().monitor().tick();
        rig.clock.advanceMs(2400);
        rig.network.disconnect();
        rig.app().monitor().tick();

        const QDate tomorrow = Today.addDays(1);
        const std::optional<SessionRow> before = rig.row(Today, QTime(23, 59, 10));
        const std::optional<SessionRow> after = rig.row(tomorrow, QTime(0, 0, 0));
        QVERIFY(before && after);
        QCOMPARE(before->TimeLogOff, QTime(0, 0, 0));
        QCOMPARE(before->TotalSessionTime, seconds(50));
        // 2.4 seconds later, at exactly 00:00:03, the second row ends with 3 seconds, so the two
        // parts add up to the 53 seconds online.
        QCOMPARE(after->TimeLogOff, QTime(0, 0, 3));
        QCOMPARE(*before->TotalSessionTime + *after->TotalSessionTime, seconds(53));
    }

    void refreshesTotalsOnEveryFifthSecond()
    {
        MonitorRig rig;
        // RecordingLimits notes refreshes, checks and warnings against the rig's clock. The hooks
        // take ownership, and the kept reference stays valid while they hold it.
        auto limits = std::make_unique<RecordingLimits>(rig.clock);
        RecordingLimits& recorded = *limits;
        rig.app().hooks().setLimits(std::move(limits));
        rig.network.connect(MonitorRig::Account);
        rig.tickAfter(0); // online at 10:00:00; the start refreshes once
        QCOMPARE(recorded.refreshSeconds, QList<int>{0});
        const UsageFigures& figures = rig.app().figures();
        for (int second = 1; second <= 11; ++second) {
            rig.tickAfter(1);
            // Stored rows plus the running session, every second: never a day smaller than its session.
            QCOMPARE(figures.number(UsagePeriod::Daily, UsageKind::Time), seconds(second));
            QCOMPARE(figures.number(UsagePeriod::Total, UsageKind::Time), seconds(second));
        }
        // The start refreshes at elapsed second 0, and ticks 1 to 11 add refreshes at 5 and 10, so
        // there are three time checks and three data checks.
        QCOMPARE(recorded.refreshSeconds, (QList<int>{0, 5, 10}));
        QCOMPARE(recorded.timeChecks, 3);
        QCOMPARE(recorded.dataChecks, 3);
        // Each second warns for the session; each refresh for the day, the month and the total.
        const auto periodWarnings = [&recorded](UsagePeriod period) {
            return std::count_if(
                recorded.warnings.cbegin(), recorded.warnings.cend(),
                [period](const RecordingLimits::Warning& warning) { return warning.period == period; });
        };
        // Two session warnings for each of the 11 ticks, and two monthly warnings for each of the
        // 3 refreshes.
        QCOMPARE(periodWarnings(UsagePeriod::Session), 2 * 11);
        QCOMPARE(periodWarnings(UsagePeriod::Monthly), 2 * 3);
    }

    void asksOnceAboutAChangedSystemDate_data()
    {
        QTest::addColumn<int>("shiftDays");
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("dateRestored");
        // A shift of two days either way raises the question. Cancel leaves the date, Ok asks the
        // system to restore it, and a refusal from the system leaves it changed and is reported.
        QTest::newRow("back two days, cancelled") << -2 << MessageAnswer::Cancel << QString() << false;
        QTest::newRow("forward two days, cancelled") << 2 << MessageAnswer::Cancel << QString() << false;
        QTest::newRow("back two days, reversed") << -2 << MessageAnswer::Ok << QString() << true;
        QTest::newRow("forward two days, reversed") << 2 << MessageAnswer::Ok << QString() << true;
        QTest::newRow("reversal refused")
            << 2 << MessageAnswer::Ok << QStringLiteral("not authorised") << false;
    }

    void asksOnceAboutAChangedSystemDate()
    {
        QFETCH(int, shiftDays);
        QFETCH(MessageAnswer, answer);
        QFETCH(QString, refusal);
        QFETCH(bool, dateRestored);
        MonitorRig rig;
        if (!refusal.isEmpty()) {
            rig.systemDate.refuseWith(refusal);
        }
        rig.network.connect(MonitorRig::Account);
        rig.tickAfter(1);
        rig.prompts.queueAnswer(answer);
        // The date moves while the session runs, and the three ticks that follow must ask only
        // once.
        rig.clock.setNow(rig.clock.now().addDays(shiftDays));
        rig.tickAfter(0);
        rig.tickAfter(1);
        rig.tickAfter(1);

        QCOMPARE(rig.prompts.count(SystemDateGuard::question()), 1);
        QCOMPARE(rig.app().dateGuard().dateChangeDeclined(), !dateRestored);
        // A date change is requested just for Ok, and the rig's clock is back on Today just when
        // that request succeeds.
        QCOMPARE(rig.systemDate.requests().size(), answer == MessageAnswer::Ok ? 1 : 0);
        QCOMPARE(rig.clock.now().date() == Today, dateRestored);
        QCOMPARE(rig.prompts.count(QStringLiteral("could not be changed (") + refusal),
                 refusal.isEmpty() ? 0 : 1);
        // A date put back leaves the session in its one row.
        QCOMPARE(rig.log().rowCount(), 1);
        QVERIFY(rig.app().monitor().isOnline());
    }

    void takesADayForwardForMidnight()
    {
        MonitorRig rig;
        rig.network.connect(MonitorRig::Account);
        rig.tickAfter(1);
        // A jump of exactly one day raises no question; it splits the session like a midnight. The
        // first row has run no time since its tick at 10:00:01, so it closes at 10:00:01.
        rig.clock.setNow(rig.clock.now().addDays(1));
        rig.tickAfter(0);
        rig.tickAfter(1);
        QCOMPARE(rig.prompts.messages().size(), 0);
        QCOMPARE(rig.log().rowCount(), 2);
        QVERIFY(rig.row(Today.addDays(1), QTime(10, 0, 1)));
        QCOMPARE(rig.row(Today, QTime(10, 0, 1))->TimeLogOff, QTime(10, 0, 1));
    }

    // A log that stops taking the session is said once; the session goes on in memory and in
    // the mirror, and is written, with a word, once the log takes it again.
    void keepsTheSessionWhileTheLogRefusesIt()
    {
        MonitorRig rig;
        // Counts the messages that contain a fragment, so a repeated refusal can be told apart
        // from a single one.
        const auto told = [&rig](const QString& text) {
            qsizetype count = 0;
            for (const PromptMessage& message : rig.prompts.messages()) {
                count += message.text.contains(text) ? 1 : 0;
            }
            return count;
        };
        rig.network.connect(MonitorRig::Account);
        rig.tickAfter(1);
        // With the log closed, every write of the running row fails.
        rig.log().close();
        rig.tickFor(3);
        QCOMPARE(told(QStringLiteral("does not accept the session")), 1);
        QCOMPARE(rig.prompts.errorReports(), 0);
        // The session figures and the mirror keep counting while the log refuses: 3 ticks, 3
        // seconds.
        QCOMPARE(rig.app().figures().number(UsagePeriod::Session, UsageKind::Time), seconds(3));
        QCOMPARE(SessionMirror(*rig.settings).interruptedSession()->TotalSessionTime, seconds(3));

        rig.log().open(rig.app().startup().databasePath(), QStringLiteral("Rb8Vq-Ge"));
        rig.tickAfter(1);
        QCOMPARE(told(QStringLiteral("accepts sessions again")), 1);
        // Once the log reopens, the next tick writes the full 4 seconds, the refused ones
        // included.
        QCOMPARE(rig.row(Today, QTime(10, 0, 1))->TotalSessionTime, seconds(4));
        rig.log().close();
        rig.tickAfter(1);
        // A refusal after the log has recovered is reported again.
        QCOMPARE(told(QStringLiteral("does not accept the session")), 2);
    }

    void totalsAreTheStoredRowsPlusTheRunningSession()
    {
        MonitorRig rig;
        // Earlier today, earlier this month, and another account's session today.
        rig.log().addRow(
            {Today, QTime(8, 0, 0), 1.0, 10.0, QTime(9, 0, 0), MonitorRig::Account, Supervision::World});
        rig.log().addRow({Today.addDays(-3), QTime(8, 0, 0), 2.0, 20.0, QTime(10, 0, 0), MonitorRig::Account,
                          Supervision::World});
        rig.log().addRow({Today, QTime(9, 0, 0), 4.0, 40.0, QTime(13, 0, 0), QStringLiteral("Bobs Mobile"),
                          Supervision::World});
        rig.network.connect(MonitorRig::Account, 0, 0);
        rig.tickAfter(1); // 10:00:01: the session starts
        const UsageFigures& figures = rig.app().figures();
        for (int second = 1; second <= 7; ++second) {
            rig.network.setCounters(second * Megabyte, 0);
            rig.tickAfter(1);
            QCOMPARE(figures.number(UsagePeriod::Session, UsageKind::Data), double(second));
            // The daily time is the 1 hour from today's earlier row of this account plus the
            // running session; the other account's 4 hours do not count. The total data is 10 + 20
            // MB from this account's rows, plus the session.
            QCOMPARE(figures.number(UsagePeriod::Daily, UsageKind::Time), 1.0 + seconds(second));
            QCOMPARE(figures.number(UsagePeriod::Daily, UsageKind::Data), 10.0 + second);
            QCOMPARE(figures.number(UsagePeriod::Total, UsageKind::Data), 30.0 + second);
        }
        // At the end the totals are the stored rows, the session's last second included.
        rig.network.setCounters(9 * Megabyte, 0);
        rig.network.disconnect();
        rig.tickAfter(1);
        QCOMPARE(rig.row(Today, QTime(10, 0, 1))->TotalSessionTime, seconds(8));
        QCOMPARE(figures.number(UsagePeriod::Daily, UsageKind::Time), 1.0 + seconds(8));
        QCOMPARE(figures.number(UsagePeriod::Daily, UsageKind::Data),
                 10.0 + *rig.row(Today, QTime(10, 0, 1))->TotalSessionData);
        // The row from three days earlier is in the same month, so the monthly time is 1 + 2 = 3
        // hours plus the session.
        QCOMPARE(figures.number(UsagePeriod::Monthly, UsageKind::Time), 3.0 + seconds(8));
    }

    void wallClockJumpsNeitherAddNorEraseTime_data()
    {
        QTest::addColumn<QList<qint64>>("jumps"); // seconds the wall clock jumps, one after each tick
        QTest::addColumn<int>("rows");
        // Each list gives the wall clock jump made before each of six ticks; jumps forward or back
        // must not change the counted time.
        QTest::newRow("forward three days") << QList<qint64>{0, 0, 3 * 86400, 0, 0, 0} << 1;
        QTest::newRow("back one hour") << QList<qint64>{0, -3600, 0, 0, 0, 0} << 1;
        QTest::newRow("back one hour, forward three") << QList<qint64>{0, -3600, 0, 3 * 3600, 0, 0} << 1;
        // A day forward is a midnight: the session goes on in a second row.
        QTest::newRow("forward one day") << QList<qint64>{0, 0, 86400, 0, 0, 0} << 2;
    }

    void wallClockJumpsNeitherAddNorEraseTime()
    {
        QFETCH(QList<qint64>, jumps);
        QFETCH(int, rows);
        MonitorRig rig;
        rig.network.connect(MonitorRig::Account);
        rig.tickAfter(0); // online at 10:00:00
        for (const qint64 jump : jumps) {
            rig.clock.setNow(rig.clock.now().addSecs(jump));
            rig.tickAfter(1);
        }
        rig.network.disconnect();
        rig.tickAfter(1);
        // The first tick at 10:00:00 is followed by six ticks a second apart and the disconnect
        // tick a second later, so the session is online for 7 seconds.
        const qint64 online = jumps.size() + 1;
        QCOMPARE(rig.log().rowCount(), rows);
        double stored = 0;
        for (const SessionRow& row : rig.log().rowsPage(HistorySort::NewestFirst, 0, 10)) {
            stored += *row.TotalSessionTime;
            // The log-off time is the row's start plus its length, whatever the wall clock says.
            QCOMPARE(*row.TimeLogOff, row.TimeLogOn.addSecs(qRound64(*row.TotalSessionTime * 3600)));
        }
        QCOMPARE(stored, seconds(online));
        // With one row the log-off is 10:00:07. In the day-forward case the split comes at the
        // third tick, so the first row ends at 10:00:03.
        QCOMPARE(rig.row(Today, QTime(10, 0, 0))->TimeLogOff,
                 QTime(10, 0, 0).addSecs(rows == 1 ? online : 3));
    }

    void leavesADateJumpAloneWhereNetworkTimeKeepsTheClock()
    {
        MonitorRig rig;
        // Where network time keeps the clock, a jumped date is neither questioned nor reverted,
        // and the row still counts ticks: 3 seconds.
        rig.systemDate.setSynchronised(true);
        rig.network.connect(MonitorRig::Account);
        rig.tickAfter(1);
        rig.prompts.queueAnswer(MessageAnswer::Ok);
        rig.clock.setNow(rig.clock.now().addDays(-2));
        rig.tickFor(3);
        QCOMPARE(rig.prompts.count(SystemDateGuard::question()), 0);
        QVERIFY(rig.systemDate.requests().isEmpty());
        QCOMPARE(rig.row(Today, QTime(10, 0, 1))->TotalSessionTime, seconds(3));
    }

    void aSecondThatHasARowGivesTheNewSessionTheNextFreeOne()
    {
        // Summer time ends in Berlin on 25 October 2026: 02:30 comes twice, an hour apart.
        const QTimeZone berlin("Europe/Berlin");
        QVERIFY(berlin.isValid());
        // 00:30 UTC is 02:30 in Berlin summer time; an hour later, after the clocks go back, it is
        // 02:30 again.
        const QDateTime firstPass =
            QDateTime(QDate(2026, 10, 25), QTime(0, 30, 0), QTimeZone::utc()).toTimeZone(berlin);
        const QDateTime secondPass = firstPass.addSecs(3600);
        QCOMPARE(firstPass.time(), QTime(2, 30, 0));
        QCOMPARE(secondPass.time(), QTime(2, 30, 0));
        const QDate day(2026, 10, 25);

        MonitorRig rig(firstPass);
        rig.network.connect(MonitorRig::Account, 0, 0);
        rig.tickAfter(0);
        rig.network.setCounters(5 * Megabyte, 0);
        rig.tickFor(11);
        rig.network.disconnect();
        rig.tickAfter(0);
        const std::optional<SessionRow> earlier = rig.row(day, QTime(2, 30, 0));
        QCOMPARE(earlier->TotalSessionTime, seconds(11));
        QCOMPARE(earlier->TotalSessionData, 5.0);

        rig.clock.setNow(secondPass);
        rig.network.connect(MonitorRig::Account, 0, 0);
        rig.tickAfter(0);
        rig.tickFor(4);
        rig.network.disconnect();
        rig.tickAfter(0);
        // The second session's start second already has a row, so it is stored at the next free
        // second, 02:30:01. No error is reported and the earlier row is untouched.
        QCOMPARE(rig.prompts.errorReports(), 0);
        QCOMPARE(rig.row(day, QTime(2, 30, 0)), earlier);
        const std::optional<SessionRow> later = rig.row(day, QTime(2, 30, 1));
        QVERIFY(later);
        QCOMPARE(later->TotalSessionTime, seconds(4));
        // The second session reconnected at zero and its counters never grew, so its data is 0.
        QCOMPARE(later->TotalSessionData, 0.0);
        QCOMPARE(rig.log().rowCount(), 2);
    }

    void aConnectionMovingToAnotherEntryStartsItsOwnSession()
    {
        MonitorRig rig;
        rig.network.connect(MonitorRig::Account, 0, 0);
        rig.tickAfter(0);
        rig.network.setCounters(2 * Megabyte, 0);
        rig.tickFor(3);
        // Between two ticks the primary connection becomes a VPN with counters of its own.
        const QString vpn = QStringLiteral("Office VPN");
        rig.network.connect(vpn, 7 * Megabyte, 0);
        // The tick that sees the new entry closes the first row at 10:00:04 with 4 seconds and 2
        // MB, and opens a row at the same second under the VPN.
        rig.tickAfter(1); // 10:00:04
        QVERIFY(rig.app().monitor().isOnline());
        const std::optional<SessionRow> first = rig.row(Today, QTime(10, 0, 0));
        QCOMPARE(first->ISPName, MonitorRig::Account);
        QCOMPARE(first->TimeLogOff, QTime(10, 0, 4));
        QCOMPARE(first->TotalSessionTime, seconds(4));
        QCOMPARE(first->TotalSessionData, 2.0);
        std::optional<SessionRow> second = rig.row(Today, QTime(10, 0, 4));
        QVERIFY(second);
        QCOMPARE(second->ISPName, vpn);
        QCOMPARE(rig.app().recorder().session().entryName, vpn);
        QCOMPARE(rig.app().recorder().runningRow(), (SessionKey{Today, QTime(10, 0, 4)}));

        rig.network.setCounters(8 * Megabyte, 0);
        rig.tickFor(2);
        second = rig.row(Today, QTime(10, 0, 4));
        QCOMPARE(second->TotalSessionTime, seconds(2));
        // The VPN's baseline is the 7 MB it started with, so 8 MB later gives 1 MB. The totals
        // follow the new entry's account.
        QCOMPARE(second->TotalSessionData, 1.0);
        QCOMPARE(rig.row(Today, QTime(10, 0, 0)), first);
        QCOMPARE(rig.app().totals().account(), vpn);
    }

    void aRestartWhileTheConnectionStaysUpGoesOnWithTheRow()
    {
        MonitorRig rig;
        rig.network.connect(MonitorRig::Account, Megabyte, 0);
        rig.tickAfter(0);
        rig.network.setCounters(3 * Megabyte, 0);
        rig.tickFor(5);
        // Killed: nothing of the exit runs. The connection stays up and moves on meanwhile.
        rig.startProgram();
        rig.network.setCounters(6 * Megabyte, 0);
        rig.clock.advanceSeconds(20);
        QCOMPARE(rig.prompts.count(CrashRecovery::enteredMessage()), 1);
        rig.tickAfter(1);
        QVERIFY(rig.app().monitor().isOnline());
        QCOMPARE(rig.log().rowCount(), 1);
        std::optional<SessionRow> row = rig.row(Today, QTime(10, 0, 0));
        // The row goes on: 5 seconds before the restart, 20 while the program was down and 1
        // after, 26 in all. Its data is 6 − 1 = 5 MB from the original baseline.
        QCOMPARE(row->TotalSessionTime, seconds(26));
        QCOMPARE(row->TotalSessionData, 5.0);
        QVERIFY(!row->TimeLogOff);
        QCOMPARE(rig.app().recorder().runningRow(), (SessionKey{Today, QTime(10, 0, 0)}));

        rig.tickFor(2);
        rig.network.disconnect();
        rig.tickAfter(1);
        row = rig.row(Today, QTime(10, 0, 0));
        // Three more ticks bring the row to 29 seconds, logged off at 10:00:29.
        QCOMPARE(row->TotalSessionTime, seconds(29));
        QCOMPARE(row->TimeLogOff, QTime(10, 0, 29));
        QCOMPARE(rig.log().rowCount(), 1);
    }

    void aRestartStartsAfreshWhenTheConnectionDidNotStayUp_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<quint64>("received");
        // Counters lower than before (half a megabyte against 3 MB) mean the connection started
        // again; a different entry name means another connection.
        QTest::newRow("counters started again") << MonitorRig::Account << quint64(Megabyte / 2);
        QTest::newRow("another entry") << QStringLiteral("Office VPN") << quint64(6 * Megabyte);
    }

    void aRestartStartsAfreshWhenTheConnectionDidNotStayUp()
    {
        QFETCH(QString, entry);
        QFETCH(quint64, received);
        MonitorRig rig;
        rig.network.connect(MonitorRig::Account, Megabyte, 0);
        rig.tickAfter(0);
        // The wall clock set back while online changes neither the length nor the mirrored log-off.
        rig.clock.setNow(rig.clock.now().addSecs(-3600));
        rig.network.setCounters(3 * Megabyte, 0);
        // The five ticks run from 09:00:00, but the mirrored length is still 5 seconds.
        rig.tickFor(5);
        rig.startProgram();
        rig.network.connect(entry, received, 0);
        rig.clock.setNow(rig.clock.now().addSecs(3600));
        // The clock returns to 10:00:05 and one tick follows, so the new session starts at
        // 10:00:06.
        rig.tickAfter(1); // 10:00:06
        const std::optional<SessionRow> interrupted = rig.row(Today, QTime(10, 0, 0));
        QCOMPARE(interrupted->TotalSessionTime, seconds(5));
        QCOMPARE(interrupted->TotalSessionData, 2.0);
        // The interrupted row is closed from the mirror with 5 seconds and 3 − 1 = 2 MB. Its
        // log-off of 10:00:05 is its start plus its length, not a wall clock reading.
        QCOMPARE(interrupted->TimeLogOff, QTime(10, 0, 5));
        QCOMPARE(rig.app().recorder().runningRow(), (SessionKey{Today, QTime(10, 0, 6)}));
        QCOMPARE(rig.log().rowCount(), 2);
    }
};

QTEST_GUILESS_MAIN(TestMonitor)
#include "tst_monitor.moc"
