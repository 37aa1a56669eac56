/*
 * Checks the cost arithmetic end to end: billing-period bounds, splitting a session across a peak
 * window, the account cost of each billing type, phone costs from tariffs, tariff storage by name
 * and number, a running session's charge, and how shown amounts are rounded and summed. Most cases
 * build a CostRig, write account settings and usage rows into the MonitorRig's store and log, run
 * the totals refresh and read CostFigures. Money texts are compared in the US locale set at the
 * start; the rounding test swaps locales and restores it.
 */
#include "AccountRows.h"
#include "MonitorRig.h"
#include "accounts/AccountCost.h"
#include "accounts/BillingPeriod.h"
#include "accounts/CostFigures.h"
#include "accounts/PhoneTariffs.h"
#include "storage/SettingsCatalogue.h"

#include <QLocale>
#include <QScopeGuard>
#include <QTest>

using namespace taviro;

namespace {

// 2026-03-14 is a Saturday, 2026-03-16 a Monday.
const QDate Saturday(2026, 3, 14);
// These dates let cases pick the weekday or the weekend windows and rates.
const QDate Monday(2026, 3, 16);

// Every case writes to the rig's one account.
void writeAccount(SettingsStore& settings, const QStringList& values)
{
    writeAccountSettings(settings, MonitorRig::Account, values);
}

// "yyyy-MM-dd hh:mm:ss hours megabytes" rows of the account.
void addRows(UsageLog& log, const QStringList& rows)
{
    // Fields are split on single spaces; a row without a fourth field has 0 megabytes.
    for (const QString& text : rows) {
        const QStringList parts = text.split(u' ');
        log.addRow(accountRow(MonitorRig::Account, QDate::fromString(parts[0], Qt::ISODate),
                              QTime::fromString(parts[1], QStringLiteral("hh:mm:ss")), parts[2].toDouble(),
                              parts.value(3, QStringLiteral("0")).toDouble()));
    }
}

PhoneTariff localTariff()
{
    // The windows and rates are ordered weekday then weekend: 8 to 18 at 0.10 peak and 0.05
    // off-peak per minute on weekdays, 10 to 16 at 0.20 and 0.01 at the weekend, as the phone
    // cases' sums show.
    PhoneTariff tariff;
    tariff.name = QStringLiteral("Local");
    tariff.flagfall = 0.25;
    tariff.windows = {PeakWindow::between(QTime(8, 0), QTime(18, 0)),
                      PeakWindow::between(QTime(10, 0), QTime(16, 0))};
    tariff.ratesPerMinute = {0.10, 0.05, 0.20, 0.01};
    return tariff;
}

PhoneTariff otherTariff(const QString& name, double flagfall)
{
    PhoneTariff tariff;
    tariff.name = name;
    tariff.flagfall = flagfall;
    tariff.windows = {PeakWindow::between(QTime(7, 0), QTime(19, 0)),
                      PeakWindow::between(QTime(9, 0), QTime(12, 0))};
    // The rates are derived from the flagfall; the windows are the same for any name and flagfall.
    tariff.ratesPerMinute = {flagfall, flagfall / 2, flagfall / 4, flagfall / 8};
    return tariff;
}

// The program, offline, with the account chosen and today's date set.
class CostRig
{
public:
    // The clock is set to 23:00 on that day, after every row the cases add (the latest ends at
    // 22:00).
    explicit CostRig(const QDate& today)
        : rig(QDateTime(today, QTime(23, 0, 0)))
    {
        rig.app().totals().setAccount(MonitorRig::Account);
    }

    // What the tick's refresh works out, the totals first.
    void refresh() { rig.app().totalsRefresh().refreshTotals(false); }
    // Gives -1 when there is no amount, so a missing figure fails every comparison made here.
    double cost(CostFigures::Cost which) { return rig.app().costs().amount(which).value_or(-1); }

    MonitorRig rig;
};

} // namespace

class TestAccountCost : public QObject
{
    Q_OBJECT

private slots:
    // The currency texts below are US dollars.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void findsTheBillingPeriod_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("startOfMonth");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        // Period 0 is a single day: today alone.
        QTest::newRow("day") << 0 << 15 << QDate(2026, 3, 20) << QDate(2026, 3, 20) << QDate(2026, 3, 20);
        QTest::newRow("start 15 on 20 March")
            << 1 << 15 << QDate(2026, 3, 20) << QDate(2026, 3, 15) << QDate(2026, 4, 14);
        QTest::newRow("start 15 on 10 March")
            << 1 << 15 << QDate(2026, 3, 10) << QDate(2026, 2, 15) << QDate(2026, 3, 14);
        // The previous start crosses into the year before.
        QTest::newRow("start 15 on 10 January")
            << 1 << 15 << QDate(2026, 1, 10) << QDate(2025, 12, 15) << QDate(2026, 1, 14);
        // A start of 31 in April, a 30-day month: the row expects the period to run from 31 March
        // to 29 April.
        QTest::newRow("start 31 on 15 April")
            << 1 << 31 << QDate(2026, 4, 15) << QDate(2026, 3, 31) << QDate(2026, 4, 29);
        // A new period starts on the billing day itself; the day before still belongs to the
        // previous one.
        QTest::newRow("start 15 on 15 March, the billing day itself")
            << 1 << 15 << QDate(2026, 3, 15) << QDate(2026, 3, 15) << QDate(2026, 4, 14);
        QTest::newRow("start 15 on 14 March, the day before")
            << 1 << 15 << QDate(2026, 3, 14) << QDate(2026, 2, 15) << QDate(2026, 3, 14);
        QTest::newRow("start 1 on 1 March")
            << 1 << 1 << QDate(2026, 3, 1) << QDate(2026, 3, 1) << QDate(2026, 3, 31);
        QTest::newRow("start 1 is the calendar month")
            << 1 << 1 << QDate(2026, 2, 10) << QDate(2026, 2, 1) << QDate(2026, 2, 28);
        // Period 2, and any other value, has no bounds of its own: the span runs from 1999 to
        // 2999.
        QTest::newRow("block hours") << 2 << 1 << QDate(2026, 3, 20) << QDate(1999, 1, 1)
                                     << QDate(2999, 1, 1);
        QTest::newRow("any other period")
            << 7 << 1 << QDate(2026, 3, 20) << QDate(1999, 1, 1) << QDate(2999, 1, 1);
    }

    void findsTheBillingPeriod()
    {
        QFETCH(int, period);
        QFETCH(int, startOfMonth);
        QFETCH(QDate, today);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        const BillingPeriod found = BillingPeriod::of(period, startOfMonth, today);
        QCOMPARE(found.first, first);
        QCOMPARE(found.last, last);
    }

    void splitsASessionAgainstThePeakWindow_data()
    {
        QTest::addColumn<QTime>("logOn");
        QTest::addColumn<double>("hours");
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("finish");
        QTest::addColumn<double>("peakHours");
        QTest::addColumn<double>("offPeakHours");
        const QTime eight(8, 0);
        const QTime six(18, 0);
        // From 7:00 for 2 hours against 8:00 to 18:00: one hour before the window and one inside
        // it.
        QTest::newRow("into the peak") << QTime(7, 0) << 2.0 << eight << six << 1.0 << 1.0;
        QTest::newRow("out of the peak") << QTime(17, 0) << 2.0 << eight << six << 1.0 << 1.0;
        QTest::newRow("evening") << QTime(19, 0) << 3.0 << eight << six << 0.0 << 3.0;
        // 7:00 to 19:00 holds the whole ten-hour window plus an hour on each side.
        QTest::newRow("across the whole peak") << QTime(7, 0) << 12.0 << eight << six << 10.0 << 2.0;
        QTest::newRow("inside the peak") << QTime(9, 0) << 1.5 << eight << six << 1.5 << 0.0;
        QTest::newRow("early, before the peak") << QTime(5, 0) << 1.0 << eight << six << 0.0 << 1.0;
        // Only one day's window: the next morning's peak is not seen.
        QTest::newRow("overnight") << QTime(22, 0) << 12.0 << eight << six << 0.0 << 12.0;
        // A window that ends before it begins has no peak, and nothing is charged twice.
        QTest::newRow("window backwards") << QTime(10, 0) << 1.0 << six << eight << 0.0 << 1.0;
        QTest::newRow("window backwards, into its start")
            << QTime(17, 0) << 2.0 << six << eight << 0.0 << 2.0;
    }

    void splitsASessionAgainstThePeakWindow()
    {
        QFETCH(QTime, logOn);
        QFETCH(double, hours);
        QFETCH(QTime, start);
        QFETCH(QTime, finish);
        QFETCH(double, peakHours);
        QFETCH(double, offPeakHours);
        // Durations go in and come out as whole seconds.
        const PeakSplit split = PeakWindow::between(start, finish).split(logOn, qint64(hours * 3600));
        QCOMPARE(split.peak, qint64(peakHours * 3600));
        QCOMPARE(split.offPeak, qint64(offPeakHours * 3600));
    }

    void worksOutTheAccountCost_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<double>("cost");
        QTest::addColumn<QString>("shown");
        // Period 0 counts only today's rows: 2 free hours for a flat 1.50, then 0.80 an hour.
        const QStringList byTimeDay = {QStringLiteral("BillingType=0"), QStringLiteral("Period=0"),
                                       QStringLiteral("Amount=2"), QStringLiteral("Cost=1.50"),
                                       QStringLiteral("Excess=0.80")};
        // 3.5 hours is 1.5 over the free 2, so 1.50 + 1.5 × 0.80 = 2.70.
        QTest::newRow("by time: 3:30 of 2 free hours")
            << Monday << byTimeDay << QStringList{QStringLiteral("2026-03-16 09:00:00 3.5")} << 2.70
            << QStringLiteral("$2.70");
        QTest::newRow("by time: within the free hours")
            << Monday << byTimeDay << QStringList{QStringLiteral("2026-03-16 09:00:00 1")} << 1.50
            << QStringLiteral("$1.50");
        // Sunday's 9 hours fall outside Monday's day period, which leaves only the flat cost.
        QTest::newRow("by time: yesterday is not today")
            << Monday << byTimeDay << QStringList{QStringLiteral("2026-03-15 09:00:00 9")} << 1.50
            << QStringLiteral("$1.50");
        // Billing runs from the 1st: March's 250 + 350 = 600 MB is 100 over 500, so 20 + 100 ×
        // 0.05 = 25. February's row falls outside.
        QTest::newRow("by data: 600 MB of 500 free")
            << QDate(2026, 3, 20)
            << QStringList{QStringLiteral("BillingType=1"), QStringLiteral("Period=1"),
                           QStringLiteral("Amount=500"), QStringLiteral("Cost=20"),
                           QStringLiteral("Excess=0.05")}
            << QStringList{QStringLiteral("2026-03-02 09:00:00 1 250"),
                           QStringLiteral("2026-03-19 09:00:00 1 350"),
                           QStringLiteral("2026-02-27 09:00:00 1 999")}
            << 25.0 << QStringLiteral("$25.00");
        // With StartOfMonth 15 and today the 15th, only today's 100 MB count, under the free 500,
        // so the cost is the flat 20. The 14th's 999 MB belong to the previous period.
        QTest::newRow("by data on the billing day: the month begins today")
            << QDate(2026, 3, 15)
            << QStringList{QStringLiteral("BillingType=1"),   QStringLiteral("Period=1"),
                           QStringLiteral("StartOfMonth=15"), QStringLiteral("Amount=500"),
                           QStringLiteral("Cost=20"),         QStringLiteral("Excess=0.05")}
            << QStringList{QStringLiteral("2026-03-15 09:00:00 1 100"),
                           QStringLiteral("2026-03-14 09:00:00 1 999")}
            << 20.0 << QStringLiteral("$20.00");

        // Billing type 2 charges 2.00 an hour of peak and 1.00 an hour off-peak. Amount and Cost
        // are set high to show they take no part.
        const QStringList peak = {QStringLiteral("BillingType=2"),  QStringLiteral("Period=0"),
                                  QStringLiteral("0PeakRate=2.00"), QStringLiteral("1PeakRate=1.00"),
                                  QStringLiteral("Amount=99"),      QStringLiteral("Cost=99")};
        // Two hours that split into one off-peak hour and one peak hour: 1.00 + 2.00 = 3.00.
        QTest::newRow("peak: 7 AM for 2 hours")
            << Monday << peak << QStringList{QStringLiteral("2026-03-16 07:00:00 2")} << 3.0
            << QStringLiteral("$3.00");
        QTest::newRow("peak: 5 PM for 2 hours")
            << Monday << peak << QStringList{QStringLiteral("2026-03-16 17:00:00 2")} << 3.0
            << QStringLiteral("$3.00");
        // Three off-peak hours at 1.00 each.
        QTest::newRow("peak: 7 PM for 3 hours")
            << Monday << peak << QStringList{QStringLiteral("2026-03-16 19:00:00 3")} << 3.0
            << QStringLiteral("$3.00");
        // Ten peak hours and two off-peak: 20 + 2 = 22.
        QTest::newRow("peak: 7 AM for 12 hours")
            << Monday << peak << QStringList{QStringLiteral("2026-03-16 07:00:00 12")} << 22.0
            << QStringLiteral("$22.00");
        // The three rows at 3.00 each add to 9.00.
        QTest::newRow("peak: all four sessions of a day")
            << Monday << peak
            << QStringList{QStringLiteral("2026-03-16 07:00:00 2"), QStringLiteral("2026-03-16 17:00:00 2"),
                           QStringLiteral("2026-03-16 19:00:00 3")}
            << 9.0 << QStringLiteral("$9.00");
        // A weekend window of 9 AM to 5 PM, with 4 peak and 0.5 off-peak: from 7 AM for 3 hours is
        // 2 × 0.5 + 1 × 4 = 5.00.
        QTest::newRow("peak: Saturday uses the weekend window and rates")
            << Saturday
            << (peak + QStringList{QStringLiteral("2PeakTime=9:00:00 AM"),
                                   QStringLiteral("3PeakTime=5:00:00 PM"), QStringLiteral("2PeakRate=4"),
                                   QStringLiteral("3PeakRate=0.5")})
            << QStringList{QStringLiteral("2026-03-14 07:00:00 3")} << (2 * 0.5 + 4.0)
            << QStringLiteral("$5.00");
        // With no rates set, every hour costs nothing.
        QTest::newRow("peak: no rates")
            << Monday << QStringList{QStringLiteral("BillingType=2")}
            << QStringList{QStringLiteral("2026-03-16 07:00:00 2")} << 0.0 << QStringLiteral("$0.00");
    }

    void worksOutTheAccountCost()
    {
        QFETCH(QDate, today);
        QFETCH(QStringList, settings);
        QFETCH(QStringList, rows);
        QFETCH(double, cost);
        QFETCH(QString, shown);
        CostRig costs(today);
        writeAccount(*costs.rig.settings, settings);
        addRows(costs.rig.log(), rows);
        costs.refresh();
        QCOMPARE(costs.cost(CostFigures::Cost::Account), cost);
        QCOMPARE(costs.rig.app().costs().text(CostFigures::Cost::Account), shown);
        // Without a tariff there is no phone cost and the total is the account's.
        QCOMPARE(costs.cost(CostFigures::Cost::Phone), 0.0);
        QCOMPARE(costs.rig.app().costs().text(CostFigures::Cost::Total), shown);
    }

    void worksOutThePhoneCost_data()
    {
        QTest::addColumn<QString>("tariffName");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<double>("phone");
        // A weekday with half an hour in the peak and half out: 0.25 + 30 × 0.10 + 30 × 0.05 =
        // 4.75.
        QTest::newRow("one call from 5:30 PM for an hour")
            << QStringLiteral("Local") << QStringList{QStringLiteral("2026-03-16 17:30:00 1")} << 4.75;
        // The first half hour ends at 10:30:00. A gap of up to 5 seconds joins the next session
        // into one call with one flagfall: 0.25 + 60 × 0.10.
        QTest::newRow("3 seconds apart: one call") << QStringLiteral("Local")
                                                   << QStringList{QStringLiteral("2026-03-16 10:00:00 0.5"),
                                                                  QStringLiteral("2026-03-16 10:30:03 0.5")}
                                                   << (0.25 + 6.0);
        QTest::newRow("5 seconds apart: one call") << QStringLiteral("Local")
                                                   << QStringList{QStringLiteral("2026-03-16 10:00:00 0.5"),
                                                                  QStringLiteral("2026-03-16 10:30:05 0.5")}
                                                   << (0.25 + 6.0);
        // At 6 seconds the second session becomes a new call, with its own flagfall.
        QTest::newRow("6 seconds apart: two calls") << QStringLiteral("Local")
                                                    << QStringList{QStringLiteral("2026-03-16 10:00:00 0.5"),
                                                                   QStringLiteral("2026-03-16 10:30:06 0.5")}
                                                    << (0.50 + 6.0);
        // Overlapping sessions are two calls, and each is charged its own 30 minutes.
        QTest::newRow("overlapping: two calls") << QStringLiteral("Local")
                                                << QStringList{QStringLiteral("2026-03-16 10:00:00 0.5"),
                                                               QStringLiteral("2026-03-16 10:20:00 0.5")}
                                                << (0.50 + 6.0);
        // Saturday 9:00 comes before the weekend window, so it is all at 0.01. Monday 9:00 is all
        // weekday peak at 0.10. Two calls mean two flagfalls.
        QTest::newRow("Saturday weekend values, Monday weekday values")
            << QStringLiteral("Local")
            << QStringList{QStringLiteral("2026-03-14 09:00:00 1"), QStringLiteral("2026-03-16 09:00:00 1")}
            << (0.50 + 60 * 0.01 + 60 * 0.10);
        // 15:00 to 17:00 on Saturday: one hour inside the 10 to 16 weekend window at 0.20 and one
        // after it at 0.01, plus one flagfall.
        QTest::newRow("Saturday across the weekend peak")
            << QStringLiteral("Local") << QStringList{QStringLiteral("2026-03-14 15:00:00 2")}
            << (0.25 + 60 * 0.20 + 60 * 0.01);
        // No sessions means no flagfall either.
        QTest::newRow("no sessions, no flagfall") << QStringLiteral("Local") << QStringList() << 0.0;
        // (none) and a name that no tariff has both give no phone cost.
        QTest::newRow("no tariff") << QStringLiteral("(none)")
                                   << QStringList{QStringLiteral("2026-03-16 17:30:00 1")} << 0.0;
        QTest::newRow("a name no tariff bears")
            << QStringLiteral("Gone") << QStringList{QStringLiteral("2026-03-16 17:30:00 1")} << 0.0;
    }

    void worksOutThePhoneCost()
    {
        QFETCH(QString, tariffName);
        QFETCH(QStringList, rows);
        QFETCH(double, phone);
        CostRig costs(Monday);
        PhoneTariffs tariffs(*costs.rig.settings);
        // A tariff ahead of Local makes it number 1, so the account's name, not a position, has to
        // pick it.
        tariffs.add(otherTariff(QStringLiteral("Before"), 3));
        tariffs.add(localTariff());
        // A flat monthly cost of 10, so the total is 10 plus the phone cost.
        writeAccount(*costs.rig.settings, {QStringLiteral("Period=1"), QStringLiteral("Cost=10"),
                                           QStringLiteral("MyTariffName=") + tariffName});
        addRows(costs.rig.log(), rows);
        costs.refresh();
        QCOMPARE(costs.cost(CostFigures::Cost::Phone), phone);
        QCOMPARE(costs.cost(CostFigures::Cost::Total), 10 + phone);
        QCOMPARE(costs.rig.app().costs().text(CostFigures::Cost::Total),
                 QLocale().toCurrencyString(10 + phone));
    }

    void twoTariffsOfOneNameUseTheLater()
    {
        CostRig costs(Monday);
        PhoneTariffs tariffs(*costs.rig.settings);
        // numberOf finds the later of the two Locals, at number 1; (none) is no tariff's name.
        tariffs.add(otherTariff(QStringLiteral("Local"), 3));
        tariffs.add(localTariff());
        QCOMPARE(tariffs.numberOf(QStringLiteral("Local")), 1);
        QCOMPARE(tariffs.numberOf(QStringLiteral("(none)")), std::nullopt);
    }

    void deletingATariffFromTheMiddleKeepsTheOthers()
    {
        CostRig costs(Monday);
        PhoneTariffs tariffs(*costs.rig.settings);
        tariffs.add(otherTariff(QStringLiteral("First"), 1));
        tariffs.add(localTariff());
        tariffs.add(otherTariff(QStringLiteral("Third"), 3));
        writeAccount(*costs.rig.settings, {QStringLiteral("MyTariffName=Local")});
        addRows(costs.rig.log(), {QStringLiteral("2026-03-16 17:30:00 1")});

        // Removing number 0 moves Local to 0 and Third to 1, and their stored values move with
        // them.
        tariffs.remove(0);
        QCOMPARE(tariffs.count(), 2);
        QCOMPARE(tariffs.names(), (QStringList{QStringLiteral("Local"), QStringLiteral("Third")}));
        const PhoneTariff local = tariffs.read(0);
        QCOMPARE(local.flagfall, 0.25);
        QCOMPARE(local.windows, localTariff().windows);
        QCOMPARE(local.ratesPerMinute, localTariff().ratesPerMinute);
        QCOMPARE(tariffs.read(1).flagfall, 3.0);
        // otherTariff's windows do not depend on its name or flagfall, so an empty one gives
        // Third's windows.
        QCOMPARE(tariffs.read(1).windows, otherTariff(QString(), 0).windows);
        // Nothing is left under the old last number.
        QVERIFY(!costs.rig.settings->listSettingNames(SettingsCatalogue::optionsSection())
                     .contains(QStringLiteral("TariffName2"), Qt::CaseInsensitive));
        // The account still finds Local by name after the renumbering: 4.75, as for the same
        // session above.
        costs.refresh();
        QCOMPARE(costs.cost(CostFigures::Cost::Phone), 4.75);
    }

    // By peak and off-peak rates, the session still running is charged as it goes.
    void aRunningSessionIsChargedAtPeakRates()
    {
        // 9 AM on a Monday, inside the peak, charged at 2.00 an hour of peak.
        MonitorRig rig(QDateTime(Monday, QTime(9, 0, 0)));
        writeAccount(*rig.settings, {QStringLiteral("BillingType=2"), QStringLiteral("Period=0"),
                                     QStringLiteral("0PeakRate=2.00"), QStringLiteral("1PeakRate=1.00")});
        rig.network.connect(MonitorRig::Account);
        rig.tickAfter(0);
        rig.tickFor(1800);
        QVERIFY(rig.app().monitor().isOnline());
        // Half an hour at 2.00 an hour is 1.00, charged while the session is still open.
        QCOMPARE(rig.app().costs().amount(CostFigures::Cost::Account), std::optional<double>(1.0));
        QCOMPARE(rig.app().costs().text(CostFigures::Cost::Account), QStringLiteral("$1.00"));
    }

    // Each amount is rounded as it is shown; the total shown is the sum of what is shown.
    void theTotalShownIsTheSumOfTheAmountsShown_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<double>("account");
        QTest::addColumn<double>("phone");
        QTest::addColumn<QStringList>("shown");
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        // The raw sum of 1.7502 would show as $1.75, but the shown $1.50 + $0.26 is $1.76.
        QTest::newRow("two roundings up")
            << us << 1.4951 << 0.2551
            << QStringList{QStringLiteral("$1.50"), QStringLiteral("$0.26"), QStringLiteral("$1.76")};
        // The raw 1.004 + 2.004 = 3.008 would show as $3.01, but the shown parts add to $3.00.
        QTest::newRow("two roundings down")
            << us << 1.004 << 2.004
            << QStringList{QStringLiteral("$1.00"), QStringLiteral("$2.00"), QStringLiteral("$3.00")};
        const QLocale japan(QLocale::Japanese, QLocale::Japan);
        // The yen shows no decimals: each 1.6 shows as 2 and the total as 4, where 3.2 would round
        // to 3.
        QTest::newRow("a currency without decimals")
            << japan << 1.6 << 1.6
            << QStringList{japan.toCurrencyString(2.0), japan.toCurrencyString(2.0),
                           japan.toCurrencyString(4.0)};
    }

    void theTotalShownIsTheSumOfTheAmountsShown()
    {
        QFETCH(QLocale, locale);
        QFETCH(double, account);
        QFETCH(double, phone);
        QFETCH(QStringList, shown);
        QLocale::setDefault(locale);
        // The guard puts the US locale back even when a comparison fails and leaves the function
        // early.
        const auto restore =
            qScopeGuard([] { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); });
        // CostFigures is checked on its own here, without the rig.
        CostFigures costs;
        costs.setCosts(account, phone);
        QCOMPARE((QStringList{costs.text(CostFigures::Cost::Account), costs.text(CostFigures::Cost::Phone),
                              costs.text(CostFigures::Cost::Total)}),
                 shown);
    }
};

QTEST_GUILESS_MAIN(TestAccountCost)
#include "tst_accountcost.moc"
