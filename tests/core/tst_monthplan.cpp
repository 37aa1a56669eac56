/*
 * Checks how MonthPlan::of turns a billing month's use and limit into a daily allowance, a
 * forecast for the month's end and the day the limit would be reached. The edge cases are a month
 * starting on the 31st, a leap February and a daylight-saving day. MonthPlans is checked for the
 * text it makes from a plan. A MonitorRig then drives UsageTotals from logged rows and a running
 * segment, to check that its plans follow the totals. In the data table, None marks a result that
 * should be absent.
 */
#include "MonitorRig.h"
#include "accounts/MonthPlan.h"
#include "accounts/MonthPlans.h"

#include <QTest>

using namespace taviro;

namespace {

// A negative use or forecast never occurs in the table, so -1 can mean that the plan's optional
// should be empty.
constexpr double None = -1;

// Maps the None sentinel to std::nullopt so a table value can be compared with the plan's optional
// fields.
std::optional<double> optionalOf(double value)
{
    return value == None ? std::nullopt : std::optional(value);
}

} // namespace

class TestMonthPlan : public QObject
{
    Q_OBJECT

private slots:
    // Fixes the locale so the time texts compared below do not depend on the machine running the
    // tests.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void plansTheMonth_data()
    {
        // The day of the month on which each billing month begins.
        QTest::addColumn<int>("startOfMonth");
        QTest::addColumn<QDate>("today");
        // Month-to-date use, including today's use.
        QTest::addColumn<double>("monthUse");
        QTest::addColumn<double>("todayUse");
        QTest::addColumn<double>("lastWeekUse");
        QTest::addColumn<double>("limit");
        // Today counts, so Dec 1 leaves 31 days and Dec 31 leaves 1.
        QTest::addColumn<int>("daysLeft");
        // The rows fit (limit - (monthUse - todayUse)) / daysLeft; on the last day, (3100 - 2850)
        // / 1 = 250.
        QTest::addColumn<double>("allowance");
        // The rows fit monthUse plus the faster of the month's and the last week's daily pace
        // times (daysLeft - 1); on Feb 10, 1100 + 150 * 18 = 3800.
        QTest::addColumn<double>("expected");
        QTest::addColumn<QDate>("limitDay");
        QTest::addColumn<bool>("limitPassed");

        // Today's own use does not shrink today's allowance; too early for a forecast.
        QTest::newRow("first day of the month") << 1 << QDate(2026, 12, 1) << 100.0 << 100.0 << 700.0
                                                << 3100.0 << 31 << 100.0 << None << QDate() << false;
        // The second day still gives no forecast; the third is the first that does.
        QTest::newRow("second day is still too early") << 1 << QDate(2026, 12, 2) << 200.0 << 100.0 << 0.0
                                                       << 3100.0 << 30 << 100.0 << None << QDate() << false;
        // Third day: the month's pace (100 a day) runs to the limit on its very last day.
        QTest::newRow("third day forecasts") << 1 << QDate(2026, 12, 3) << 300.0 << 100.0 << 0.0 << 3100.0
                                             << 29 << 100.0 << 3100.0 << QDate(2026, 12, 31) << false;
        // No days remain after today, so the forecast stays at 2900, under the limit, and no limit
        // day is set.
        QTest::newRow("last day of the month") << 1 << QDate(2026, 12, 31) << 2900.0 << 50.0 << 700.0
                                               << 3100.0 << 1 << 250.0 << 2900.0 << QDate() << false;
        // Jan 31 to Feb 28; the last week's pace (150) beats the month's (100).
        QTest::newRow("month starting on the 31st")
            << 31 << QDate(2027, 2, 10) << 1100.0 << 0.0 << 1050.0 << 3000.0 << 19 << 100.0 << 3800.0
            << QDate(2027, 2, 23) << false;
        // Zero use still forecasts 0 instead of reporting too early.
        QTest::newRow("month with no use") << 1 << QDate(2026, 12, 15) << 0.0 << 0.0 << 0.0 << 1700.0 << 17
                                           << 100.0 << 0.0 << QDate() << false;
        // The allowance goes no lower than 0 once use is over the limit. The month's pace of 60 a
        // day beats the week's 57, giving 1200 + 60 * 11 = 1860.
        QTest::newRow("limit already passed") << 1 << QDate(2026, 12, 20) << 1200.0 << 50.0 << 400.0 << 1000.0
                                              << 12 << 0.0 << 1860.0 << QDate() << true;
        // Feb 27, 28 and 29 leave 3 days, and 2700 + 100 * 2 reaches the limit on the 29th.
        QTest::newRow("leap February") << 1 << QDate(2028, 2, 27) << 2700.0 << 100.0 << 700.0 << 2900.0 << 3
                                       << 100.0 << 2900.0 << QDate(2028, 2, 29) << false;
        // Mar 29 to Apr 28, 2026; clocks go forward on Mar 29 in much of Europe.
        QTest::newRow("daylight-saving day") << 29 << QDate(2026, 3, 31) << 300.0 << 100.0 << 300.0 << 3100.0
                                             << 29 << 100.0 << 3100.0 << QDate(2026, 4, 28) << false;
        // A limit of 0 gives no allowance and no limit day, but a forecast is still made.
        QTest::newRow("no limit") << 1 << QDate(2026, 12, 10) << 500.0 << 20.0 << 350.0 << 0.0 << 22 << None
                                  << 1550.0 << QDate() << false;
    }

    void plansTheMonth()
    {
        QFETCH(int, startOfMonth);
        QFETCH(QDate, today);
        QFETCH(double, monthUse);
        QFETCH(double, todayUse);
        QFETCH(double, lastWeekUse);
        QFETCH(double, limit);
        QFETCH(int, daysLeft);
        QFETCH(double, allowance);
        QFETCH(double, expected);
        QFETCH(QDate, limitDay);
        QFETCH(bool, limitPassed);

        // The three use figures go in the same order as the table columns: month, today, last
        // week.
        const MonthPlan plan = MonthPlan::of(today, startOfMonth, {monthUse, todayUse, lastWeekUse}, limit);
        QCOMPARE(plan.daysLeft, daysLeft);
        QCOMPARE(plan.allowance, optionalOf(allowance));
        QCOMPARE(plan.usedToday, todayUse);
        QCOMPARE(plan.tooEarly, expected == None);
        QCOMPARE(plan.expected, optionalOf(expected));
        // An absent limit day is compared as a null QDate.
        QCOMPARE(plan.limitDay.value_or(QDate()), limitDay);
        QCOMPARE(plan.limitPassed, limitPassed);
    }

    void textsSayWhatThePlanHolds()
    {
        // A default plan has no allowance, so its text is empty.
        MonthPlan plan;
        QCOMPARE(MonthPlans::allowanceText(UsageKind::Data, plan), QString());
        plan.tooEarly = true;
        QCOMPARE(MonthPlans::forecastText(UsageKind::Data, plan), QStringLiteral("Too early"));
        // Time use here is in hours, so (30 - 1) / 29 = 1 hour of allowance and 0.5 hours used
        // today.
        plan = MonthPlan::of(QDate(2026, 12, 3), 1, {1.5, 0.5, 0}, 30);
        QCOMPARE(MonthPlans::allowanceText(UsageKind::Time, plan), QStringLiteral("0:30:00 of 1:00:00"));
        // At 0.5 hours a day, 1.5 + 0.5 * 28 = 15.5 hours, shown as 15:30:00.
        QCOMPARE(MonthPlans::forecastText(UsageKind::Time, plan), QStringLiteral("15:30:00"));
    }

    // The window's totals feed the plans: the running segment counts, and so does last week's use
    // from the previous month, which sets the pace here.
    void totalsKeepThePlansCurrent()
    {
        // Dec 4 leaves 28 days in a month that starts on the 1st.
        MonitorRig rig(QDateTime(QDate(2026, 12, 4), QTime(12, 0, 0)));
        // This November row is outside the month but inside the last seven days, so it counts
        // toward the pace.
        rig.log().addRow({QDate(2026, 11, 30), QTime(9, 0, 0), 1, 700, QTime(10, 0, 0), MonitorRig::Account,
                          Supervision::World});
        rig.log().addRow({QDate(2026, 12, 2), QTime(9, 0, 0), 1, 200, QTime(10, 0, 0), MonitorRig::Account,
                          Supervision::World});
        // Only a data limit is written, so the time plan has no limit to share out.
        rig.settings->writeSetting(MonitorRig::Account, QStringLiteral("2LimitData"), QStringLiteral("3000"));
        UsageTotals& totals = rig.app().totals();
        totals.setAccount(MonitorRig::Account);
        // The running segment is set after the refresh, and the checks below show that it is still
        // counted.
        rig.app().totalsRefresh().refreshTotals(false);
        totals.setRunningSegment({QDate(2026, 12, 4), QTime(11, 0, 0), 0.5, 100, QTime(12, 0, 0),
                                  MonitorRig::Account, Supervision::World});

        const MonthPlan& data = totals.plans().plan(UsageKind::Data);
        QCOMPARE(data.usedToday, 100.0);
        QCOMPARE(data.allowance, std::optional(100.0)); // (3000 - 200) / 28 days
        // The last week's 1000 MB (143 a day) beat the month's 75 a day.
        QCOMPARE(qRound(*data.expected), 300 + qRound(1000.0 / 7 * 27));
        // At 1000 / 7 a day from 300, the 3000 limit is passed after 19 more days, on Dec 23.
        QCOMPARE(data.limitDay, std::optional(QDate(2026, 12, 23)));
        QVERIFY(!totals.plans().plan(UsageKind::Time).allowance);
    }
};

QTEST_GUILESS_MAIN(TestMonthPlan)
#include "tst_monthplan.moc"
