/*
 * Checks that a StatusFigures written out by JsonOutput::status comes back through readStatusJson
 * with the same flags, periods, limits, costs and month plans, and that showStatusFigures carries
 * what was read into UsageFigures, RemainingFigures and CostFigures. The helpers in the anonymous
 * namespace build sample figures: period makes one period, limitTime and limitData put a limit on
 * it, and statusWith fills an account with or without a running session. Each round-trip test
 * writes a status, reads the text back and compares it field by field. A last test feeds texts
 * that must be refused.
 */
#include "accounts/CostFigures.h"
#include "accounts/MonthPlans.h"
#include "accounts/RemainingFigures.h"
#include "accounts/UsageFigures.h"
#include "cli/JsonOutput.h"
#include "cli/MachineValues.h"
#include "cli/StatusFiguresShown.h"
#include "cli/StatusJson.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace taviro;
using namespace Qt::StringLiterals;
using State = RemainingFigures::State;

// Lets StatusFigures be held in a QVariant, which QTest::addColumn and QFETCH need for the data
// columns below.
Q_DECLARE_METATYPE(taviro::StatusFigures)

namespace {

// Builds one period's figures with no limit set; only the daily and monthly periods get a date
// range, here all of December 2026, while session and total leave from and to unset.
PeriodFigures period(UsagePeriod which, qint64 seconds, qint64 bytes)
{
    PeriodFigures figures;
    figures.period = which;
    figures.seconds = seconds;
    figures.bytes = bytes;
    if (which != UsagePeriod::Session && which != UsagePeriod::Total) {
        figures.from = QDate(2026, 12, 1);
        figures.to = QDate(2026, 12, 31);
    }
    return figures;
}

// A limit of `limitSeconds` on time, judged as the limit rules judge it.
void limitTime(PeriodFigures& figures, qint64 limitSeconds)
{
    figures.limitSeconds = limitSeconds;
    // A negative difference means the limit is passed, so a time limit is Left down to exactly
    // zero and Over below it; e.g. 600 s used against a 300 s limit gives Over.
    const double left = hoursOf(limitSeconds - figures.seconds);
    figures.remainingTime = {left >= 0 ? State::Left : State::Over, left};
}

// Unlike limitTime, the state is taken from the caller rather than from the sign of what remains,
// so a test can set a state the number alone would not give.
void limitData(PeriodFigures& figures, qint64 limitBytes, State state)
{
    figures.limitBytes = limitBytes;
    figures.remainingData = {state, megabytesOf(limitBytes - figures.bytes)};
}

// Offline, only the account's figures are filled; online also adds a five-minute, 1 MB session
// with its start, account and user, so both shapes of the answer can be checked.
StatusFigures statusWith(bool online)
{
    StatusFigures status;
    status.recording = true;
    status.online = online;
    AccountFigures account;
    // The account name holds a comma and double quotes, which must come through the JSON string
    // unchanged.
    account.account = u"Smith, J \"home\""_s;
    account.startOfMonth = 17;
    account.today = period(UsagePeriod::Daily, 600, 3 * 1048576);
    account.month = period(UsagePeriod::Monthly, 7200, 40 * 1048576);
    account.total = period(UsagePeriod::Total, 90000, 900 * 1048576);
    // These costs add up to 1.75, the total setsTheWindowsFigures expects.
    account.costs = {1.25, 0.5, QDate(2026, 12, 17), QDate(2027, 1, 16)};
    status.figures = account;
    if (online) {
        status.session = period(UsagePeriod::Session, 300, 1048576);
        status.sessionStart = QDateTime(QDate(2026, 12, 16), QTime(19, 58, 1));
        status.sessionAccount = account.account;
        status.user = u"Alice"_s;
    }
    return status;
}

// Compares every field the reader must carry, plus what remainingSeconds() and remainingBytes()
// give on each side, so a remaining amount that is rebuilt differently on reading also fails.
void comparePeriods(const PeriodFigures& read, const PeriodFigures& written)
{
    QCOMPARE(read.from, written.from);
    QCOMPARE(read.to, written.to);
    QCOMPARE(read.seconds, written.seconds);
    QCOMPARE(read.bytes, written.bytes);
    QCOMPARE(read.limitSeconds, written.limitSeconds);
    QCOMPARE(read.limitBytes, written.limitBytes);
    QCOMPARE(read.remainingTime.state, written.remainingTime.state);
    QCOMPARE(read.remainingData.state, written.remainingData.state);
    QCOMPARE(read.remainingSeconds(), written.remainingSeconds());
    QCOMPARE(read.remainingBytes(), written.remainingBytes());
}

} // namespace

// The system service sends the answer of `taviro status --json`; its client reads it back into
// the figures the window shows.
class TestStatusJson : public QObject
{
    Q_OBJECT

private slots:
    void readsBackWhatWasWritten_data()
    {
        QTest::addColumn<StatusFigures>("written");
        // Only the account's figures, with no session and no limits set.
        QTest::newRow("offline, no limits") << statusWith(false);

        StatusFigures limits = statusWith(true);
        // Session: 300 s used of 3600, so Left; today: 600 s used of 300, so Over; the month: 40
        // MB of 100 MB, Left.
        limitTime(limits.session.value(), 3600);
        limitTime(limits.figures->today, 300);
        limitData(limits.figures->month, 100 * 1048576, State::Left);
        QTest::newRow("online, one limit left and one passed") << limits;

        // 0.001 MB over is still within the limit at the two decimals the window shows.
        StatusFigures edge = statusWith(true);
        // Today has 3 MB against a limit 1048 bytes lower, about 0.001 MB over, yet is marked
        // Left; the session is about 0.01 MB over and marked Over, so each state must be read back
        // as it was sent rather than from the sign of what remains.
        limitData(edge.figures->today, 3 * 1048576 - 1048, State::Left);
        limitData(edge.session.value(), 1048576 - 10486, State::Over);
        QTest::newRow("data at the limit's rounding") << edge;

        // A default StatusFigures has no account figures and no session, and the test returns
        // after comparing the flags.
        StatusFigures empty;
        QTest::newRow("an empty log, nothing running") << empty;
    }

    void readsBackWhatWasWritten()
    {
        QFETCH(StatusFigures, written);
        // The text JsonOutput::status prints is fed straight to the reader, so both sides of the
        // format are covered by one round trip.
        const std::optional<StatusFigures> read = readStatusJson(JsonOutput::status(written));
        QVERIFY(read);
        QCOMPARE(read->recording, written.recording);
        QCOMPARE(read->online, written.online);
        QCOMPARE(read->user, written.user);
        QCOMPARE(read->sessionStart, written.sessionStart);
        QCOMPARE(read->sessionAccount, written.sessionAccount);
        QCOMPARE(read->session.has_value(), written.session.has_value());
        if (written.session) {
            comparePeriods(*read->session, *written.session);
        }
        QCOMPARE(read->figures.has_value(), written.figures.has_value());
        // Without account figures there is nothing more to compare.
        if (!written.figures) {
            return;
        }
        QCOMPARE(read->figures->account, written.figures->account);
        QCOMPARE(read->figures->startOfMonth, written.figures->startOfMonth);
        comparePeriods(read->figures->today, written.figures->today);
        comparePeriods(read->figures->month, written.figures->month);
        comparePeriods(read->figures->total, written.figures->total);
        QCOMPARE(read->figures->costs.account, written.figures->costs.account);
        QCOMPARE(read->figures->costs.phone, written.figures->costs.phone);
        QCOMPARE(read->figures->costs.from, written.figures->costs.from);
        QCOMPARE(read->figures->costs.to, written.figures->costs.to);
    }

    // `shared` is left out without a shared log, where scripts test for it; with one it is there,
    // null until the recording program has written the figures.
    void sharedOnlyWithASharedLog()
    {
        // Offline figures, so only the sharing fields change between the three prints.
        StatusFigures status = statusWith(false);
        const auto printed = [&status] {
            // Prints the current status afresh on each call, so each check sees the fields as they
            // are at that moment.
            return QJsonDocument::fromJson(JsonOutput::status(status).toUtf8()).object();
        };
        QVERIFY(!printed().contains(u"shared"_s));
        status.sharing = true;
        QVERIFY(printed().contains(u"shared"_s));
        QVERIFY(printed().value(u"shared"_s).isNull());
        status.shared = QJsonObject{{u"stale"_s, false}};
        QCOMPARE(printed().value(u"shared"_s).toObject().value(u"stale"_s), QJsonValue(false));
    }

    // The allowance and the forecast come back as the window shows them: an allowance with a day
    // the limit is reached, a limit passed, no limit (no allowance), and too early to tell.
    void readsThePlanBack_data()
    {
        QTest::addColumn<StatusFigures>("written");
        const QDate today(2026, 12, 22);
        // Builds an online status whose month has the given use and limits, starting on
        // startOfMonth; a limit of 0 leaves that kind without a limit, and data at or above its
        // limit is marked Over.
        const auto planned = [today](qint64 monthSeconds, qint64 monthBytes, qint64 limitSeconds,
                                     qint64 limitBytes, int startOfMonth) {
            StatusFigures status = statusWith(true);
            status.figures->startOfMonth = startOfMonth;
            status.figures->month.seconds = monthSeconds;
            status.figures->month.bytes = monthBytes;
            if (limitSeconds > 0) {
                limitTime(status.figures->month, limitSeconds);
            }
            if (limitBytes > 0) {
                limitData(status.figures->month, limitBytes,
                          monthBytes >= limitBytes ? State::Over : State::Left);
            }
            // The same use figures go into both plans, and the plan is worked out by MonthPlan::of
            // for 22 December, so the reader has to give back exactly what the writer was given.
            const MonthPlan::Use time{hoursOf(monthSeconds), hoursOf(600), hoursOf(monthSeconds / 2)};
            const MonthPlan::Use data{megabytesOf(monthBytes), 3.0, megabytesOf(monthBytes / 2)};
            status.timePlan = MonthPlan::of(today, startOfMonth, time, hoursOf(limitSeconds));
            status.dataPlan = MonthPlan::of(today, startOfMonth, data, megabytesOf(limitBytes));
            return status;
        };
        // 20 of 40 hours and 4000 of 5000 MB by the 22nd of a month starting on the 1st.
        QTest::newRow("allowance, limit on a day")
            << planned(20 * 3600, 4000 * 1048576LL, 40 * 3600, 5000 * 1048576LL, 1);
        QTest::newRow("limit passed") << planned(50 * 3600, 6000 * 1048576LL, 40 * 3600, 5000 * 1048576LL, 1);
        QTest::newRow("no limits") << planned(20 * 3600, 4000 * 1048576LL, 0, 0, 1);
        // The month starts on the 21st, so on the 22nd only one day of it has gone.
        QTest::newRow("too early") << planned(3600, 100 * 1048576LL, 40 * 3600, 5000 * 1048576LL, 21);
    }

    void readsThePlanBack()
    {
        QFETCH(StatusFigures, written);
        const std::optional<StatusFigures> read = readStatusJson(JsonOutput::status(written));
        QVERIFY(read && read->timePlan && read->dataPlan);
        for (const UsageKind kind : {UsageKind::Time, UsageKind::Data}) {
            const MonthPlan& shown = kind == UsageKind::Time ? *read->timePlan : *read->dataPlan;
            const MonthPlan& sent = kind == UsageKind::Time ? *written.timePlan : *written.dataPlan;
            // The texts the window shows are compared rather than the numbers behind them, along
            // with the three flags that choose between those texts.
            QCOMPARE(MonthPlans::allowanceText(kind, shown), MonthPlans::allowanceText(kind, sent));
            QCOMPARE(MonthPlans::forecastText(kind, shown), MonthPlans::forecastText(kind, sent));
            QCOMPARE(shown.limitPassed, sent.limitPassed);
            QCOMPARE(shown.limitDay, sent.limitDay);
            QCOMPARE(shown.tooEarly, sent.tooEarly);
        }
        // Without figures nothing is planned.
        QVERIFY(!readStatusJson(JsonOutput::status(StatusFigures{}))->timePlan);
    }

    // What was read reaches the window's figure objects; an answer with nothing running empties
    // what an earlier one set.
    void setsTheWindowsFigures()
    {
        StatusFigures status = statusWith(true);
        // Today is 600 s used against a 300 s limit, so the daily time limit is passed.
        limitTime(status.figures->today, 300);
        UsageFigures figures;
        RemainingFigures remaining;
        CostFigures costs;
        showStatusFigures(*readStatusJson(JsonOutput::status(status)), figures, remaining, costs);
        // The 1 MB session shows as 1.0, the month's 7200 s as 2.0 hours, and the costs 1.25 and
        // 0.5 give a total of 1.75.
        QCOMPARE(figures.number(UsagePeriod::Session, UsageKind::Data), 1.0);
        QCOMPARE(figures.number(UsagePeriod::Monthly, UsageKind::Time), 2.0);
        QVERIFY(remaining.isOver(UsagePeriod::Daily, UsageKind::Time));
        QCOMPARE(costs.amount(CostFigures::Cost::Total).value_or(-1), 1.75);

        // The same objects are reused, so this shows that an empty answer clears the session
        // figures, the passed limit and the cost total set above.
        showStatusFigures(*readStatusJson(JsonOutput::status(StatusFigures{})), figures, remaining, costs);
        QCOMPARE(figures.number(UsagePeriod::Session, UsageKind::Data), 0.0);
        QVERIFY(!remaining.anyOver());
        QVERIFY(!costs.amount(CostFigures::Cost::Total));
    }

    void refusesWhatIsNoStatus_data()
    {
        QTest::addColumn<QString>("text");
        // Each row must give no figures at all: an empty text, text that is not JSON, a JSON
        // array, an object without the status fields, and status flags given as numbers instead of
        // booleans.
        QTest::newRow("empty") << QString();
        QTest::newRow("not JSON") << u"online"_s;
        QTest::newRow("a list") << u"[true]"_s;
        QTest::newRow("another answer") << u"{\"accounts\": []}"_s;
        QTest::newRow("flags not flags") << u"{\"recording\": 1, \"online\": 0}"_s;
    }

    void refusesWhatIsNoStatus()
    {
        QFETCH(QString, text);
        QVERIFY(!readStatusJson(text));
    }
};

QTEST_GUILESS_MAIN(TestStatusJson)
#include "tst_statusjson.moc"
