#include "MonitorRig.h"
#include "RecordingLimits.h"
#include "session/SessionMirror.h"
#include "session/SystemDateGuard.h"
#include "storage/usagelog/DatabaseBackup.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

using namespace taviro;

namespace {

constexpr quint64 Megabyte = 1048576;
const QDate Today(2026, 3, 14);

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
        rig.tickAfter(1);
        QVERIFY(!rig.app().monitor().isOnline());
        QCOMPARE(rig.log().rowCount(), 0);

        rig.network.connect(MonitorRig::Account, 1000, 500);
        rig.tickAfter(1); // 10:00:02
        QVERIFY(rig.app().monitor().isOnline());
        const QTime logOn(10, 0, 2);
        std::optional<SessionRow> row = rig.row(Today, logOn);
        QVERIFY(row);
        QCOMPARE(row->ISPName, MonitorRig::Account);
        QCOMPARE(row->User, Supervision::World);
        QVERIFY(!row->TotalSessionTime && !row->TimeLogOff);
        QVERIFY(SessionMirror(*rig.settings).isMarked());
        QCOMPARE(rig.app().recorder().runningRow(), (SessionKey{Today, logOn}));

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
        QCOMPARE(runningRow.constLast().constFirst().value<SessionRow>(), *row);

        // The backup made at the session's end holds the completed row.
        UsageLog backup;
        backup.open(DatabaseBackup::backupPathFor(rig.app().startup().databasePath()),
                    QStringLiteral("Rb8Vq-Ge"));
        QCOMPARE(backup.row({Today, logOn}), row);
        QCOMPARE(rig.prompts.messages().size(), 0);
    }

    void countsTheChosenByteCounters_data()
    {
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
        rig.tickAfter(5400);
        const std::optional<SessionRow> row = rig.row(Today, QTime(10, 0, 0));
        QVERIFY(row);
        QCOMPARE(row->TotalSessionTime, 1.5);
        QCOMPARE(row->TotalSessionData, megabytes);
    }

    void splitsTheSessionAtMidnight()
    {
        MonitorRig rig(QDateTime(Today, QTime(23, 59, 58)));
        rig.network.connect(MonitorRig::Account);
        rig.tickAfter(0);
        rig.network.setCounters(Megabyte, 0);
        rig.tickAfter(1);
        rig.tickAfter(1); // 00:00:00: the split
        const QDate tomorrow = Today.addDays(1);
        const std::optional<SessionRow> before = rig.row(Today, QTime(23, 59, 58));
        QCOMPARE(before->TimeLogOff, QTime(0, 0, 0));
        QCOMPARE(before->TotalSessionTime, seconds(2));
        QCOMPARE(before->TotalSessionData, 1.0);
        QVERIFY(rig.row(tomorrow, QTime(0, 0, 0)));
        QCOMPARE(rig.log().rowCount(), 2);
        QCOMPARE(rig.app().recorder().session().carried.hours, seconds(2));
        QCOMPARE(rig.app().recorder().session().carried.megabytes, 1.0);
        QCOMPARE(rig.app().recorder().runningRow(), (SessionKey{tomorrow, QTime(0, 0, 0)}));

        rig.network.setCounters(3 * Megabyte, 0);
        rig.tickAfter(2);
        const std::optional<SessionRow> after = rig.row(tomorrow, QTime(0, 0, 0));
        QCOMPARE(after->TotalSessionTime, seconds(2));
        QCOMPARE(after->TotalSessionData, 2.0);
        QVERIFY(!after->TimeLogOff);
        // The display and the user's figures go on counting across the split.
        const UsageFigures& figures = rig.app().figures();
        QCOMPARE(figures.number(UsagePeriod::Session, UsageKind::Time), seconds(4));
        QCOMPARE(figures.number(UsagePeriod::Session, UsageKind::Data), 3.0);
        QCOMPARE(figures.userNumber(UsageKind::Time), seconds(4));
        QCOMPARE(figures.userNumber(UsageKind::Data), 3.0);
        QCOMPARE(before, rig.row(Today, QTime(23, 59, 58)));

        rig.network.disconnect();
        rig.tickAfter(1);
        QCOMPARE(rig.row(tomorrow, QTime(0, 0, 0))->TimeLogOff, QTime(0, 0, 3));
        QCOMPARE(rig.app().recorder().session().carried, CarriedUsage{});
        QVERIFY(QFile::exists(DatabaseBackup::backupPathFor(rig.app().startup().databasePath())));
    }

    void refreshesTotalsOnEveryFifthSecond()
    {
        MonitorRig rig;
        auto limits = std::make_unique<RecordingLimits>(rig.clock);
        RecordingLimits& recorded = *limits;
        rig.app().hooks().setLimits(std::move(limits));
        rig.network.connect(MonitorRig::Account);
        rig.tickAfter(0); // online at 10:00:00; the start refreshes once
        QCOMPARE(recorded.refreshSeconds, QList<int>{0});
        const UsageFigures& figures = rig.app().figures();
        for (int second = 1; second <= 11; ++second) {
            rig.tickAfter(1);
            // The day's time is the stored row as of the last refresh.
            QCOMPARE(figures.number(UsagePeriod::Daily, UsageKind::Time), seconds(second - second % 5));
        }
        QCOMPARE(recorded.refreshSeconds, (QList<int>{0, 5, 10}));
        QCOMPARE(recorded.timeChecks, 3);
        QCOMPARE(recorded.dataChecks, 3);
        // Each second warns for the session; each refresh for the day, the month and the total.
        const auto periodWarnings = [&recorded](UsagePeriod period) {
            return std::count_if(
                recorded.warnings.cbegin(), recorded.warnings.cend(),
                [period](const RecordingLimits::Warning& warning) { return warning.period == period; });
        };
        QCOMPARE(periodWarnings(UsagePeriod::Session), 2 * 11);
        QCOMPARE(periodWarnings(UsagePeriod::Monthly), 2 * 3);
    }

    void asksOnceAboutAChangedSystemDate_data()
    {
        QTest::addColumn<int>("shiftDays");
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("dateRestored");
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
        rig.clock.setNow(rig.clock.now().addDays(shiftDays));
        rig.tickAfter(0);
        rig.tickAfter(1);
        rig.tickAfter(1);

        QCOMPARE(rig.prompts.count(SystemDateGuard::question()), 1);
        QCOMPARE(rig.app().dateGuard().dateChangeDeclined(), !dateRestored);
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
        rig.clock.setNow(rig.clock.now().addDays(1));
        rig.tickAfter(0);
        rig.tickAfter(1);
        QCOMPARE(rig.prompts.messages().size(), 0);
        QCOMPARE(rig.log().rowCount(), 2);
        QVERIFY(rig.row(Today.addDays(1), QTime(10, 0, 1)));
        QCOMPARE(rig.row(Today, QTime(10, 0, 1))->TimeLogOff, QTime(10, 0, 1));
    }

    void reportsAFailingStepOnceAndGoesOn()
    {
        MonitorRig rig;
        rig.network.connect(MonitorRig::Account);
        rig.tickAfter(1);
        rig.log().close();
        rig.tickFor(3);
        QCOMPARE(rig.prompts.errorReports(), 1);
        const PromptMessage& report = rig.prompts.messages().constLast();
        QVERIFY(report.text.contains(QStringLiteral(" occured in UpdateCurrentSession: ")));
        QVERIFY(report.text.endsWith(Monitor::tickErrorMessage()));
        // The steps after the failing one still ran: the figures and the state moved on.
        QCOMPARE(rig.app().figures().number(UsagePeriod::Session, UsageKind::Time), seconds(3));

        // Once the step works again, a new failure is a new report.
        rig.log().open(rig.app().startup().databasePath(), QStringLiteral("Rb8Vq-Ge"));
        rig.tickAfter(1);
        QCOMPARE(rig.row(Today, QTime(10, 0, 1))->TotalSessionTime, seconds(4));
        rig.log().close();
        rig.tickAfter(1);
        QCOMPARE(rig.prompts.errorReports(), 2);
    }
};

QTEST_GUILESS_MAIN(TestMonitor)
#include "tst_monitor.moc"
