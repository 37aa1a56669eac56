/*
 * Drives the usage limits through MonitorRig, which fakes the clock, the network counters, the
 * settings, the usage log and the prompts. Each test writes account settings, seeds the log with
 * earlier use, then connects and ticks the clock to check the remaining-figure texts, the warning
 * and exceeded dialogs, hang-ups and the question asked before dialling an account that is over
 * its limits. The leading digit of each limit key picks the period the code checks: 0 session, 1
 * daily, 2 monthly and 3 total. The dialogs each test expects are read back from ScriptedPrompts
 * in the order they were asked.
 */
#include "AccountRows.h"
#include "MockClockDriver.h"
#include "MonitorRig.h"
#include "accounts/RemainingFigures.h"
#include "base/FigureTexts.h"
#include "models/ConnectCommands.h"
#include "net/ConnectionLayer.h"
#include "session/UsageLimits.h"

#include <QLocale>
#include <QTest>

#include <algorithm>

using namespace taviro;

namespace {

// Writes the given key=value settings for the rig's single account.
void writeAccount(SettingsStore& settings, const QStringList& values)
{
    writeAccountSettings(settings, MonitorRig::Account, values);
}

// Adds a log row for the rig's account starting at logOn on the given date, with the given hours
// online and megabytes used; this counts as use made before the test's own session.
void addRow(UsageLog& log, const QDate& date, const QTime& logOn, double hours, double megabytes = 0)
{
    log.addRow(accountRow(MonitorRig::Account, date, logOn, hours, megabytes));
}

// A supervisor who always gives the password.
class ConsentingSupervisor final : public SupervisorGate
{
public:
    // The argument is ignored; every request is granted.
    bool askSupervisorPassword(bool) override { return true; }
};

// Counts the limit dialogs whose message matches exactly, so dialogs for other limits are not
// counted.
qsizetype limitDialogsSaying(const ScriptedPrompts& prompts, const QString& message)
{
    return std::count_if(prompts.limitRequests().cbegin(), prompts.limitRequests().cend(),
                         [&](const UsageLimitRequest& request) { return request.message == message; });
}

// Titles of every limit dialog asked so far, in the order asked.
QStringList titlesOf(const ScriptedPrompts& prompts)
{
    QStringList titles;
    for (const UsageLimitRequest& request : prompts.limitRequests()) {
        titles.append(request.title);
    }
    return titles;
}

} // namespace

class TestUsageLimits : public QObject
{
    Q_OBJECT

private:
    // Connects the account and ticks once: the session starts.
    static void goOnline(MonitorRig& rig)
    {
        // A session starts only on a tick, which is why goOnline ticks once after the connect.
        rig.network.connect(MonitorRig::Account);
        rig.tickAfter(1);
        QVERIFY(rig.app().monitor().isOnline());
    }

    // Builds a fresh ConnectCommands over the app's parts and the rig's prompts, so choosing and
    // dialling go through the same objects the monitor uses.
    static ConnectCommands commandsOf(MonitorRig& rig)
    {
        return ConnectCommands(rig.app().monitor(), rig.app().connection(), rig.app().recorder(),
                               rig.app().totals(), rig.app().totalsRefresh(), rig.app().hooks(), rig.prompts,
                               rig.app().errors());
    }

    // Reads the connection layer, not the monitor: after a hang-up the connection is down at once,
    // while the monitor only goes offline on a later tick.
    static bool connectionUp(MonitorRig& rig) { return rig.app().connection().isConnected(); }

private slots:
    // The expected texts below are written with a dot as the decimal point and English words, so
    // the default locale is fixed first.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void showsWhatRemains_data()
    {
        QTest::addColumn<QStringList>("limits");
        QTest::addColumn<double>("hoursToday");
        QTest::addColumn<double>("megabytesToday");
        QTest::addColumn<int>("period");
        QTest::addColumn<bool>("isTime");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("over");
        const QStringList twoHoursDaily = {QStringLiteral("1LimitHour=2")};
        // 1.5 of 2 daily hours used leaves 0:30:00; exactly 2 hours leaves 0:00:00 and is not yet
        // over, while one second more is.
        QTest::newRow("time left") << twoHoursDaily << 1.5 << 0.0 << 1 << true << QStringLiteral("0:30:00")
                                   << false;
        QTest::newRow("exactly used up")
            << twoHoursDaily << 2.0 << 0.0 << 1 << true << QStringLiteral("0:00:00") << false;
        QTest::newRow("passed") << twoHoursDaily << (2 + 1 / 3600.0) << 0.0 << 1 << true
                                << QStringLiteral("Over Time!") << true;
        // Hours and minutes add up to one limit: 1:30 less 1 hour used leaves 0:30:00.
        QTest::newRow("hours and minutes")
            << QStringList{QStringLiteral("1LimitHour=1"), QStringLiteral("1LimitMinute=30")} << 1.0 << 0.0
            << 1 << true << QStringLiteral("0:30:00") << false;
        QTest::newRow("no time limit") << QStringList() << 1.0 << 0.0 << 1 << true << QString() << false;
        // Today's 4 hours count toward the total, so a total limit of 10 hours leaves 6:00:00.
        QTest::newRow("total time") << QStringList{QStringLiteral("3LimitHour=10")} << 4.0 << 0.0 << 3 << true
                                    << QStringLiteral("6:00:00") << false;
        QTest::newRow("data left") << QStringList{QStringLiteral("2LimitData=500")} << 0.0 << 250.0 << 2
                                   << false << QStringLiteral("250.00 MB") << false;
        // Data used up exactly is shown as 0.00 KB, not as over.
        QTest::newRow("data exactly used up") << QStringList{QStringLiteral("1LimitData=100")} << 0.0 << 100.0
                                              << 1 << false << QStringLiteral("0.00 KB") << false;
        QTest::newRow("data passed") << QStringList{QStringLiteral("1LimitData=100")} << 0.0 << 150.0 << 1
                                     << false << QStringLiteral("Over Data!") << true;
        // A data limit this small counts as no limit: nothing is shown and nothing is over, though
        // 150 MB were used.
        QTest::newRow("0.004 MB is no limit") << QStringList{QStringLiteral("1LimitData=0.004")} << 0.0
                                              << 150.0 << 1 << false << QString() << false;
    }

    void showsWhatRemains()
    {
        QFETCH(QStringList, limits);
        QFETCH(double, hoursToday);
        QFETCH(double, megabytesToday);
        QFETCH(int, period);
        QFETCH(bool, isTime);
        QFETCH(QString, shown);
        QFETCH(bool, over);
        MonitorRig rig;
        writeAccount(*rig.settings, limits);
        addRow(rig.log(), rig.clock.now().date(), QTime(8, 0), hoursToday, megabytesToday);
        ConnectCommands commands = commandsOf(rig);
        // Choosing the account without connecting is enough to work out what remains.
        commands.chooseAccount(MonitorRig::Account);
        const UsageKind kind = isTime ? UsageKind::Time : UsageKind::Data;
        QCOMPARE(rig.app().remaining().text(UsagePeriod(period), kind), shown);
        QCOMPARE(rig.app().remaining().isOver(UsagePeriod(period), kind), over);
        // Offline nothing is asked.
        QVERIFY(rig.prompts.limitRequests().isEmpty());
    }

    // Between two checks the figures move each second, and what remains moves with them: side by
    // side they add up to the limit (a month of 10,240 MB with 4,971.2 MB used before, at 4 MB a
    // second). A limit reached between two checks shows nothing left until a check marks it passed.
    void whatRemainsMovesWithTheFigures_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<int>("period");
        QTest::addColumn<bool>("isTime");
        QTest::addColumn<double>("amount");
        QTest::newRow("month's data") << QStringLiteral("2LimitData=10240") << 2 << false << 10240.0;
        QTest::newRow("month's time") << QStringLiteral("2LimitHour=40") << 2 << true << 40.0;
        QTest::newRow("session's data, reached between checks")
            << QStringLiteral("0LimitData=30") << 0 << false << 30.0;
    }

    void whatRemainsMovesWithTheFigures()
    {
        QFETCH(QString, limit);
        QFETCH(int, period);
        QFETCH(bool, isTime);
        QFETCH(double, amount);
        MonitorRig rig;
        // A warning margin of 0 leaves only the exceeded dialog, so no warning is shown during the
        // checks.
        writeAccount(*rig.settings, {limit, QStringLiteral("WarnMeTime=0")});
        addRow(rig.log(), rig.clock.now().date(), QTime(0, 0, 1), 14.0, 4971.2);
        goOnline(rig);
        const UsageKind kind = isTime ? UsageKind::Time : UsageKind::Data;
        quint64 received = 0;
        bool passed = false;
        // Twelve ticks of 4 MB each: the month's data and time stay far within their limits, while
        // the session passes 30 MB on the eighth tick, at 32 MB.
        for (int second = 0; second < 12; ++second) {
            received += 4 * 1024 * 1024;
            rig.network.setCounters(received, 0);
            rig.tickAfter(1);
            const double used = rig.app().figures().number(UsagePeriod(period), kind);
            const QString shown = rig.app().remaining().text(UsagePeriod(period), kind);
            // While within the limit the text is the limit less the figure read at the same
            // moment.
            if (used <= amount) {
                QCOMPARE(shown, isTime ? timeText(amount - used) : dataText(amount - used));
            } else {
                passed = true;
                // Past the limit, either nothing-left or the over text is accepted, depending on
                // whether a check has marked it passed yet.
                QVERIFY2(shown == dataText(0) || shown == QStringLiteral("Over Data!"), qPrintable(shown));
            }
        }
        // Only the session's data limit is passed within the twelve ticks.
        QCOMPARE(passed, period == 0);
        if (passed) {
            QCOMPARE(rig.app().remaining().text(UsagePeriod(period), kind), QStringLiteral("Over Data!"));
        }
    }

    // A daily limit of 2 hours, warned 5 minutes before: one warning, then no second dialog that
    // day though the limit is passed; the next day warns again.
    void warnsOncePerDay()
    {
        MonitorRig rig;
        // 1.9 of the 2 daily hours are used before the session, leaving six minutes, just above
        // the 5-minute margin the message names.
        writeAccount(*rig.settings, {QStringLiteral("1LimitHour=2")});
        addRow(rig.log(), rig.clock.now().date(), QTime(7, 0), 1.9);
        goOnline(rig);
        QVERIFY(rig.prompts.limitRequests().isEmpty());
        // After 65 more seconds less than five minutes remain, so the warning comes.
        rig.tickFor(65);
        QCOMPARE(titlesOf(rig.prompts), QStringList{QStringLiteral("Time Limit Warning")});
        QCOMPARE(
            rig.prompts.limitRequests().first().message,
            QStringLiteral("You have less than 5 minutes online until you reach your Daily Time Limit!"));
        QVERIFY(!rig.prompts.limitRequests().first().countdown);
        // Another 300 seconds take the day past its limit, yet no exceeded dialog follows the
        // warning that day.
        rig.tickFor(300);
        QCOMPARE(rig.prompts.limitRequests().size(), 1);
        QCOMPARE(rig.app().remaining().text(UsagePeriod::Daily, UsageKind::Time),
                 QStringLiteral("Over Time!"));
        QVERIFY(connectionUp(rig)); // no hang-up without "HangupIfUsed"

        rig.network.disconnect();
        rig.tickAfter(1);
        // The next day starts with 2.5 hours already used, so the limit is passed as soon as the
        // session starts.
        rig.clock.setNow(QDateTime(rig.clock.now().date().addDays(1), QTime(9, 0)));
        addRow(rig.log(), rig.clock.now().date(), QTime(6, 0), 2.5);
        goOnline(rig);
        QCOMPARE(titlesOf(rig.prompts),
                 (QStringList{QStringLiteral("Time Limit Warning"), QStringLiteral("Time Limit Exceeded")}));
        QCOMPARE(rig.prompts.limitRequests().last().message,
                 QStringLiteral("You have exceeded your Daily Time Limit!"));
    }

    void warnsAgainInTheNextSession()
    {
        MonitorRig rig;
        // A one-minute session limit with no warning margin, so the only dialog is the exceeded
        // one.
        writeAccount(*rig.settings, {QStringLiteral("0LimitMinute=1"), QStringLiteral("WarnMeTime=0")});
        goOnline(rig);
        rig.tickFor(70);
        QCOMPARE(titlesOf(rig.prompts), QStringList{QStringLiteral("Time Limit Exceeded")});
        QCOMPARE(rig.prompts.limitRequests().first().message,
                 QStringLiteral("You have exceeded your Session Time Limit!"));
        // Thirty seconds more over the limit bring no second dialog in the same session.
        rig.tickFor(30);
        QCOMPARE(rig.prompts.limitRequests().size(), 1);
        rig.network.disconnect();
        rig.tickAfter(1);
        // Offline, the session limit shows its full minute again.
        QCOMPARE(rig.app().remaining().text(UsagePeriod::Session, UsageKind::Time),
                 QStringLiteral("0:01:00"));
        // The new session passes the same limit and asks again.
        goOnline(rig);
        rig.tickFor(70);
        QCOMPARE(rig.prompts.limitRequests().size(), 2);
    }

    // The account's month begins on the 15th: its limit warns again on 15 March, not on 1 April.
    void warnsAgainWhenTheAccountMonthBegins()
    {
        // The evening before the account's month begins.
        MonitorRig rig(QDateTime(QDate(2026, 3, 14), QTime(20, 0)));
        writeAccount(*rig.settings, {QStringLiteral("StartOfMonth=15"), QStringLiteral("2LimitMinute=1"),
                                     QStringLiteral("WarnMeTime=0")});
        goOnline(rig);
        rig.tickFor(70);
        const QString exceeded = QStringLiteral("You have exceeded your Monthly Time Limit!");
        QCOMPARE(limitDialogsSaying(rig.prompts, exceeded), 1);
        rig.network.disconnect();
        rig.tickAfter(1);
        // Moves the clock on to 9:00 on 15 March, into the account's next month.
        rig.tickAfter(QDateTime(QDate(2026, 3, 15), QTime(9, 0)).toSecsSinceEpoch() -
                      rig.clock.now().toSecsSinceEpoch());
        goOnline(rig);
        // The new month starts with nothing used, so the whole minute remains.
        QCOMPARE(rig.app().remaining().text(UsagePeriod::Monthly, UsageKind::Time),
                 QStringLiteral("0:01:00"));
        rig.tickFor(70);
        QCOMPARE(limitDialogsSaying(rig.prompts, exceeded), 2);
    }

    void twoLimitsInOneRefreshGiveOneDialog()
    {
        MonitorRig rig;
        // Both daily limits sit within their warning margins from the start: one minute against
        // the 5-minute margin, 0.5 MB against the 5 MB one.
        writeAccount(*rig.settings, {QStringLiteral("1LimitMinute=1"), QStringLiteral("1LimitData=0.5")});
        goOnline(rig);
        // Both are within their margin from the start; the data warning waits for a later refresh.
        QCOMPARE(titlesOf(rig.prompts), QStringList{QStringLiteral("Time Limit Warning")});
        // Later ticks bring the data warning that was held back.
        rig.tickFor(5);
        QCOMPARE(titlesOf(rig.prompts),
                 (QStringList{QStringLiteral("Time Limit Warning"), QStringLiteral("Data Limit Warning")}));
        QCOMPARE(
            rig.prompts.limitRequests().last().message,
            QStringLiteral("You have less than 5 MB available to download until you reach your Daily Data "
                           "Limit!"));
    }

    void showsTheMarginToOneDecimal_data()
    {
        QTest::addColumn<QString>("margin");
        QTest::addColumn<QString>("shown");
        // 2.25 is shown as 2.2, rounding half to even.
        QTest::newRow("whole") << QStringLiteral("5") << QStringLiteral("5");
        QTest::newRow("one decimal") << QStringLiteral("2.5") << QStringLiteral("2.5");
        QTest::newRow("half to even") << QStringLiteral("2.25") << QStringLiteral("2.2");
    }

    void showsTheMarginToOneDecimal()
    {
        QFETCH(QString, margin);
        QFETCH(QString, shown);
        MonitorRig rig;
        // One total hour with 59 minutes used leaves a minute, within each margin below, so one
        // warning comes as soon as the session starts.
        writeAccount(*rig.settings, {QStringLiteral("3LimitHour=1"), QStringLiteral("WarnMeTime=") + margin});
        addRow(rig.log(), rig.clock.now().date(), QTime(7, 0), 59 / 60.0);
        goOnline(rig);
        QCOMPARE(rig.prompts.limitRequests().size(), 1);
        QCOMPARE(rig.prompts.limitRequests().first().message,
                 QStringLiteral("You have less than %1 minutes online until you reach your Total Time Limit!")
                     .arg(shown));
    }

    void hangsUpOverALimit_data()
    {
        QTest::addColumn<QString>("hangUpValue");
        QTest::addColumn<std::optional<UsageLimitAnswer>>("answer");
        QTest::addColumn<bool>("stillUp");
        // Both spellings of the key turn the hang-up on; a value of 0 only changes the remaining
        // label, unless the dialog's Disconnect is pressed.
        QTest::newRow("HangupIfUsed 1")
            << QStringLiteral("HangupIfUsed=1") << std::optional<UsageLimitAnswer>() << false;
        QTest::newRow("HangUpIfUsed 1, the same setting")
            << QStringLiteral("HangUpIfUsed=1") << std::optional<UsageLimitAnswer>() << false;
        QTest::newRow("HangupIfUsed 0: only the label")
            << QStringLiteral("HangupIfUsed=0") << std::optional<UsageLimitAnswer>() << true;
        QTest::newRow("Disconnect pressed")
            << QStringLiteral("HangupIfUsed=0") << std::optional(UsageLimitAnswer::Disconnect) << false;
    }

    void hangsUpOverALimit()
    {
        QFETCH(QString, hangUpValue);
        QFETCH(std::optional<UsageLimitAnswer>, answer);
        QFETCH(bool, stillUp);
        MonitorRig rig;
        // The hang-up waits for the connection to go, on a clock that moves while events run.
        MockClockDriver driver(rig.clock);
        driver.start();
        writeAccount(*rig.settings,
                     {QStringLiteral("1LimitMinute=1"), QStringLiteral("WarnMeTime=0"), hangUpValue});
        if (answer) {
            // The answer is queued before going online, so it is ready for the limit dialog.
            rig.prompts.queueLimitAnswer(answer);
        }
        goOnline(rig);
        rig.tickFor(65);
        QCOMPARE(rig.app().remaining().text(UsagePeriod::Daily, UsageKind::Time),
                 QStringLiteral("Over Time!"));
        QCOMPARE(connectionUp(rig), stillUp);
        // The monitor follows the connection's state on the next tick.
        rig.tickAfter(1);
        QCOMPARE(rig.app().monitor().isOnline(), stillUp);
        // A hang-up over a limit is not reported as an error.
        QCOMPARE(rig.prompts.errorReports(), 0);
    }

    void aSecondDialogWhileOneIsOpenIsNotShown()
    {
        MonitorRig rig;
        writeAccount(*rig.settings, {QStringLiteral("1LimitMinute=1")});
        // Starts as a real answer, so nullopt afterwards shows the second call returned without
        // showing a dialog.
        std::optional<UsageLimitAnswer> second = UsageLimitAnswer::Continue;
        // Runs while the first limit dialog is open and tries to show a second one.
        rig.prompts.whileLimitDialogOpen([&] {
            second = rig.app().limitPrompt().showUsageLimit(QStringLiteral("Other"), QStringLiteral("Other"),
                                                            true, true);
        });
        goOnline(rig);
        QCOMPARE(rig.prompts.limitRequests().size(), 1);
        QCOMPARE(second, std::nullopt);
        QVERIFY(!rig.app().limitPrompt().isOpen());
    }

    void asksBeforeDiallingAnAccountOverItsLimits_data()
    {
        QTest::addColumn<bool>("usersEnabled");
        QTest::addColumn<std::optional<MessageAnswer>>("answer");
        QTest::addColumn<bool>("supervisorConsents");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("dialled");
        // Supervision off dials without asking; with it on, Cancel stops the dial, and OK dials
        // only when the supervisor also gives the password.
        QTest::newRow("supervision off") << false << std::optional<MessageAnswer>() << false << false << true;
        QTest::newRow("Cancel") << true << std::optional(MessageAnswer::Cancel) << true << true << false;
        QTest::newRow("OK, no password")
            << true << std::optional(MessageAnswer::Ok) << false << true << false;
        QTest::newRow("OK and the password")
            << true << std::optional(MessageAnswer::Ok) << true << true << true;
    }

    void asksBeforeDiallingAnAccountOverItsLimits()
    {
        QFETCH(bool, usersEnabled);
        QFETCH(std::optional<MessageAnswer>, answer);
        QFETCH(bool, supervisorConsents);
        QFETCH(bool, asked);
        QFETCH(bool, dialled);
        MonitorRig rig;
        // A 10 MB monthly limit with 12 MB used today, so the account is over before it is
        // dialled.
        writeAccount(*rig.settings, {QStringLiteral("2LimitData=10")});
        addRow(rig.log(), rig.clock.now().date(), QTime(7, 0), 1, 12);
        rig.app().supervision().setUsersEnabled(usersEnabled);
        if (supervisorConsents) {
            rig.app().hooks().setSupervisor(std::make_unique<ConsentingSupervisor>());
        }
        if (answer) {
            rig.prompts.queueAnswer(*answer);
        }
        ConnectCommands commands = commandsOf(rig);
        commands.chooseAccount(MonitorRig::Account);
        QCOMPARE(rig.app().remaining().text(UsagePeriod::Monthly, UsageKind::Data),
                 QStringLiteral("Over Data!"));
        commands.connectTo(MonitorRig::Account);
        // Counts the messages matching this text, so it only shows whether the question was asked.
        QCOMPARE(rig.prompts.count(QStringLiteral("the usage limits for this account have been exceeded")),
                 asked ? 1 : 0);
        if (asked) {
            QCOMPARE(rig.prompts.messages().first().text,
                     UsageLimits::overLimitQuestion(MonitorRig::Account));
            QCOMPARE(rig.prompts.messages().first().buttons, MessageButtons::OkCancel);
        }
        QCOMPARE(connectionUp(rig), dialled);
    }

    // The supervisor's password lets the session dialled over a limit go on, though the account
    // hangs up over its limits; the next session is hung up again.
    void theSupervisorsPasswordHoldsForTheSessionItWasGivenFor()
    {
        MonitorRig rig;
        MockClockDriver driver(rig.clock);
        driver.start();
        // The account is over its data limit and hangs up over its limits.
        writeAccount(*rig.settings, {QStringLiteral("2LimitData=10"), QStringLiteral("HangupIfUsed=1")});
        addRow(rig.log(), rig.clock.now().date(), QTime(7, 0), 1, 12);
        rig.app().supervision().setUsersEnabled(true);
        rig.app().hooks().setSupervisor(std::make_unique<ConsentingSupervisor>());
        rig.prompts.queueAnswer(MessageAnswer::Ok);
        ConnectCommands commands = commandsOf(rig);
        commands.chooseAccount(MonitorRig::Account);
        commands.connectTo(MonitorRig::Account);
        QVERIFY(connectionUp(rig));
        // Thirty seconds over the limit do not hang up the session the password was given for.
        rig.tickFor(30);
        QVERIFY(connectionUp(rig));
        QVERIFY(rig.app().monitor().isOnline());

        rig.network.disconnect();
        rig.tickAfter(1);
        // This session is connected through the network directly, so no question is asked and no
        // password given for it.
        rig.network.connect(MonitorRig::Account);
        // Within six ticks the hang-up over the limit applies again.
        rig.tickFor(6);
        QVERIFY(!connectionUp(rig));
    }

    // Passed with "hang up if used": the line goes, for a data limit as for a time limit.
    void aDataLimitPassedHangsUp()
    {
        MonitorRig rig;
        MockClockDriver driver(rig.clock);
        driver.start();
        writeAccount(*rig.settings, {QStringLiteral("1LimitData=1"), QStringLiteral("HangupIfUsed=1")});
        goOnline(rig);
        rig.tickFor(5);
        QVERIFY(connectionUp(rig));
        // 2 MB received against a 1 MB daily limit.
        rig.network.setCounters(2 * 1024 * 1024, 0);
        rig.tickFor(5);
        QCOMPARE(rig.app().remaining().text(UsagePeriod::Daily, UsageKind::Data),
                 QStringLiteral("Over Data!"));
        QVERIFY(!connectionUp(rig));
    }
};

QTEST_GUILESS_MAIN(TestUsageLimits)
#include "tst_usagelimits.moc"
