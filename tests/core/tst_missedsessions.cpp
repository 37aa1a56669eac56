/*
 * Tests the entry of sessions the monitor missed. It covers the MissedSession values, adding them
 * to the usage log through the application's MissedSessions, and the choice lists and access rule
 * the entry relies on. The missed helper fixes the data at 12.5 MB and the user at World, so each
 * case varies only the date, start, length and account. Additions run on a MonitorRig, whose
 * prompts record every message and answer questions from a queue. The tests therefore check both
 * the rows written and the messages shown.
 */
#include "MonitorRig.h"
#include "base/DateTexts.h"
#include "maintenance/MissedSessions.h"

#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <limits>

using namespace taviro;

Q_DECLARE_METATYPE(taviro::MissedSession)

namespace {

MissedSession missed(const QDate& date, const QTime& logOn, double hours, double minutes,
                     const QString& account = MonitorRig::Account)
{
    MissedSession session;
    session.date = date;
    session.logOn = logOn;
    session.hours = hours;
    session.minutes = minutes;
    session.megabytes = 12.5;
    session.account = account;
    session.user = QStringLiteral("World");
    return session;
}

// The confirmation shown after a successful addition; its count tells whether a row was written.
const QString Added = QStringLiteral("Your missed Internet session has been added!");

} // namespace

class TestMissedSessions : public QObject
{
    Q_OBJECT

private slots:
    // The US English default locale fixes the 12-hour times and month/day dates that are compared
    // as text below.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void logOffTimes_data()
    {
        QTest::addColumn<QTime>("logOn");
        QTest::addColumn<double>("hours");
        QTest::addColumn<double>("minutes");
        QTest::addColumn<QString>("logOff");
        QTest::addColumn<double>("sessionHours");
        // 23:00 plus 1 hour 30 minutes ends at 00:30 the next day, shown as 12:30:00 AM. Hours and
        // minutes add together, so 90 minutes and 1.5 hours give the same end.
        QTest::newRow("across midnight") << QTime(23, 0) << 1.0 << 30.0 << "12:30:00 AM" << 1.5;
        QTest::newRow("90 minutes as typed") << QTime(10, 0) << 0.0 << 90.0 << "11:30:00 AM" << 1.5;
        QTest::newRow("1.5 hours as typed") << QTime(10, 0) << 1.5 << 0.0 << "11:30:00 AM" << 1.5;
        // 0.4 minutes is 24 seconds, which the rounding to whole minutes drops, so the log-off
        // stays at 10:00:20. sessionHours still keeps the exact 0.4 / 60.
        QTest::newRow("rounded to whole minutes")
            << QTime(10, 0, 20) << 0.0 << 0.4 << "10:00:20 AM" << 0.4 / 60;
        QTest::newRow("nothing") << QTime(12, 0) << 0.0 << 0.0 << "12:00:00 PM" << 0.0;
    }

    void logOffTimes()
    {
        QFETCH(QTime, logOn);
        QFETCH(double, hours);
        QFETCH(double, minutes);
        QFETCH(QString, logOff);
        QFETCH(double, sessionHours);
        const MissedSession session = missed(QDate(2026, 3, 1), logOn, hours, minutes);
        QCOMPARE(longTimeText(session.logOff()), logOff);
        QCOMPARE(session.sessionHours(), sessionHours);
    }

    // A session from 23:00 that crosses midnight is stored under 1 March with a log-off of 00:30.
    // Adding it shows the confirmation once and emits historyChanged once.
    void isStoredUnderItsStartDate()
    {
        MonitorRig rig;
        QSignalSpy history(&rig.app(), &Application::historyChanged);
        QVERIFY(rig.app().missedSessions().add(missed(QDate(2026, 3, 1), QTime(23, 0), 1, 30)));
        const std::optional<SessionRow> row = rig.row(QDate(2026, 3, 1), QTime(23, 0));
        QVERIFY(row);
        QCOMPARE(row->TotalSessionTime, 1.5);
        QCOMPARE(row->TotalSessionData, 12.5);
        QCOMPARE(row->TimeLogOff, QTime(0, 30));
        QCOMPARE(row->ISPName, MonitorRig::Account);
        QCOMPARE(rig.prompts.count(Added), 1);
        QCOMPARE(history.count(), 1);
    }

    void refusals_data()
    {
        QTest::addColumn<MissedSession>("session");
        QTest::addColumn<QString>("message");
        // The seeded row starts at 1 March 08:00, so a second session starting then is refused
        // even under another account.
        QTest::newRow("the same start twice")
            << missed(QDate(2026, 3, 1), QTime(8, 0), 0, 10, QStringLiteral("Other"))
            << "The session you are trying to add already exists in the database!  No changes have been "
               "made.";
        // The rig's clock is at 14 March 10:00. A start on 15 March is in the future, and 09:30
        // plus one hour ends at 10:30, after now.
        QTest::newRow("starting in the future")
            << missed(QDate(2026, 3, 15), QTime(9, 0), 0, 10) << "has not ended yet";
        QTest::newRow("ending in the future")
            << missed(QDate(2026, 3, 14), QTime(9, 30), 1, 0) << "has not ended yet";
        QTest::newRow("negative time")
            << missed(QDate(2026, 3, 1), QTime(9, 0), -1, 0) << "must be numbers of zero or more";
        // 72 hours is over the one-day limit. 1e300 and infinite lengths get the same message
        // instead of overflowing the log-off time.
        QTest::newRow("three days") << missed(QDate(2026, 3, 1), QTime(0, 0), 72, 0) << "at most 24 hours";
        QTest::newRow("1e300 hours") << missed(QDate(2026, 3, 1), QTime(0, 0), 1e300, 0)
                                     << "at most 24 hours";
        QTest::newRow("infinite minutes")
            << missed(QDate(2026, 3, 1), QTime(0, 0), 0, std::numeric_limits<double>::infinity())
            << "at most 24 hours";
        MissedSession absurdData = missed(QDate(2026, 3, 1), QTime(9, 0), 1, 0);
        absurdData.megabytes = 1e300;
        // An absurd data figure is refused with the same message as an overlong time. A NaN figure
        // is refused as not a number of zero or more.
        QTest::newRow("1e300 MB") << absurdData << "at most 24 hours";
        MissedSession noNumber = missed(QDate(2026, 3, 1), QTime(9, 0), 1, 0);
        noNumber.megabytes = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("NaN MB") << noNumber << "must be numbers of zero or more";
    }

    void refusals()
    {
        QFETCH(MissedSession, session);
        QFETCH(QString, message);
        MonitorRig rig; // 14 March 2026, 10:00
        rig.log().addRow(SessionRow{QDate(2026, 3, 1), QTime(8, 0), 1.0, 1.0, QTime(9, 0),
                                    MonitorRig::Account, QStringLiteral("World")});
        // Each refusal must return false, show its message once, show no confirmation and leave
        // the seeded row as the log's single row.
        QVERIFY(!rig.app().missedSessions().add(session));
        QCOMPARE(rig.prompts.count(message), 1);
        QCOMPARE(rig.prompts.count(Added), 0);
        QCOMPARE(rig.log().rowCount(), 1);
    }

    void anOverlapIsAddedOnlyWhenConfirmed_data()
    {
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<qint64>("rows");
        QTest::newRow("No") << MessageAnswer::No << qint64(1);
        QTest::newRow("Yes") << MessageAnswer::Yes << qint64(2);
    }

    void anOverlapIsAddedOnlyWhenConfirmed()
    {
        QFETCH(MessageAnswer, answer);
        QFETCH(qint64, rows);
        MonitorRig rig;
        rig.log().addRow(SessionRow{QDate(2026, 3, 2), QTime(0, 0), 1.0, 1.0, QTime(1, 0),
                                    MonitorRig::Account, QStringLiteral("World")});
        // Another account at the same time is no overlap.
        QVERIFY(rig.app().missedSessions().add(
            missed(QDate(2026, 3, 1), QTime(23, 50), 0, 30, QStringLiteral("Other"))));
        QCOMPARE(rig.prompts.count(QStringLiteral("overlaps")), 0);
        // The queued answer replies to the overlap question. With No the log ends with the seeded
        // row and the Other session (2 rows); with Yes the overlapping session makes 3.
        rig.prompts.queueAnswer(answer);
        rig.app().missedSessions().add(
            missed(QDate(2026, 3, 1), QTime(23, 30), 1, 0, QStringLiteral("home isp")));
        // The message gives the start of the overlapped row, 2 March 00:00, in the US date form.
        QCOMPARE(rig.prompts.count(
                     QStringLiteral("overlaps the session of home isp that started at 3/2/2026 12:00:00 AM")),
                 1);
        QCOMPARE(rig.log().rowCount(), rows + 1);
    }

    // Judged on each session's real span, across midnight and whichever is entered first.
    void overlapsAcrossMidnight_data()
    {
        QTest::addColumn<MissedSession>("first");
        QTest::addColumn<MissedSession>("second");
        QTest::addColumn<bool>("overlap");
        // 23:00 plus two hours ends at 01:00 on 2 March, so a start at 00:30 falls inside it,
        // whichever of the two is added first.
        QTest::newRow("00:30 inside 23:00 for two hours")
            << missed(QDate(2026, 3, 1), QTime(23, 0), 2, 0) << missed(QDate(2026, 3, 2), QTime(0, 30), 0, 10)
            << true;
        QTest::newRow("23:00 for two hours over 00:30")
            << missed(QDate(2026, 3, 2), QTime(0, 30), 0, 10) << missed(QDate(2026, 3, 1), QTime(23, 0), 2, 0)
            << true;
        // Noon plus 24 hours ends at noon on 2 March, so 11:00 that day still overlaps.
        QTest::newRow("a day long, then its last hour")
            << missed(QDate(2026, 3, 1), QTime(12, 0), 24, 0)
            << missed(QDate(2026, 3, 2), QTime(11, 0), 0, 30) << true;
        // A session starting exactly at another's end (01:00) does not overlap it, so a span does
        // not include its own end time.
        QTest::newRow("01:00, just after") << missed(QDate(2026, 3, 1), QTime(23, 0), 2, 0)
                                           << missed(QDate(2026, 3, 2), QTime(1, 0), 0, 10) << false;
    }

    void overlapsAcrossMidnight()
    {
        QFETCH(MissedSession, first);
        QFETCH(MissedSession, second);
        QFETCH(bool, overlap);
        MonitorRig rig;
        QVERIFY(rig.app().missedSessions().add(first));
        rig.prompts.queueAnswer(MessageAnswer::No);
        // The queued No declines any overlap, so add returns false exactly when an overlap was
        // found, and the log keeps one row.
        QCOMPARE(rig.app().missedSessions().add(second), !overlap);
        QCOMPARE(rig.prompts.count(QStringLiteral("overlaps")), qsizetype(overlap));
        QCOMPARE(rig.log().rowCount(), qint64(overlap ? 1 : 2));
    }

    void choices()
    {
        // The list comes back sorted, and of the two Bob names only "Bobs Mobile" remains.
        QCOMPARE(
            MissedSessions::accountChoices({QStringLiteral("zed"), QStringLiteral("Bob's Mobile"),
                                            QStringLiteral("Home ISP"), QStringLiteral("Bobs Mobile")}),
            (QStringList{QStringLiteral("Bobs Mobile"), QStringLiteral("Home ISP"), QStringLiteral("zed")}));
        // World is always among the user choices, even for an empty list, and it is sorted in with
        // the rest.
        QCOMPARE(MissedSessions::userChoices({}), QStringList{QStringLiteral("World")});
        QCOMPARE(MissedSessions::userChoices({QStringLiteral("Zoe"), QStringLiteral("Ann")}),
                 (QStringList{QStringLiteral("Ann"), QStringLiteral("World"), QStringLiteral("Zoe")}));
    }

    void onlyTheSupervisorOpensItWhereUsersAreIdentified()
    {
        MonitorRig rig;
        // While users are not enabled the entry may be opened; enabling users without the
        // supervisor's password closes it.
        QVERIFY(rig.app().missedSessions().mayOpen());
        rig.app().supervision().setUsersEnabled(true);
        // Nobody has given the password.
        QVERIFY(!rig.app().missedSessions().mayOpen());
    }
};

QTEST_GUILESS_MAIN(TestMissedSessions)
#include "tst_missedsessions.moc"
