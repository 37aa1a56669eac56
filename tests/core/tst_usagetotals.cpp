/*
 * Tests the account month and the daily, monthly and total sums that the app computes through
 * MonitorRig. AccountMonth::containing is checked on its own against start days of 0, 1, 15 and
 * 31, across month and year ends. For the sums, each data row writes the same fixed rows, each a
 * distinct power of two of hours with twice that in megabytes. It adds an upper-case copy of the
 * account and a large row of another account on the day, then sets the month start and the account
 * and refreshes the totals before reading the figures.
 */
#include "MonitorRig.h"
#include "accounts/AccountMonth.h"

#include <QTest>

using namespace taviro;

namespace {

// One row a day, each with its own power of two as hours (and twice that as megabytes), so that
// a sum names exactly the days it counted.
const QList<std::pair<QDate, double>> Rows = {
    {QDate(2026, 1, 31), 1},   {QDate(2026, 2, 14), 2},    {QDate(2026, 2, 15), 4},
    {QDate(2026, 2, 28), 8},   {QDate(2026, 3, 1), 16},    {QDate(2026, 3, 9), 32},
    {QDate(2026, 3, 10), 64},  {QDate(2026, 3, 14), 128},  {QDate(2026, 3, 15), 256},
    {QDate(2026, 3, 20), 512}, {QDate(2026, 3, 30), 1024}, {QDate(2026, 3, 31), 2048},
    {QDate(2026, 4, 1), 4096}, {QDate(2026, 4, 30), 8192},
};
// 1 + 2 + … + 8192 = 2^14 − 1, the sum of every row.
constexpr double AllRows = 16383;

} // namespace

class TestUsageTotals : public QObject
{
    Q_OBJECT

private slots:
    void findsTheAccountMonth_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("startOfMonth");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::newRow("calendar month") << QDate(2026, 3, 10) << 1 << QDate(2026, 3, 1) << QDate(2026, 3, 31);
        QTest::newRow("begun this month")
            << QDate(2026, 3, 20) << 15 << QDate(2026, 3, 15) << QDate(2026, 3, 31);
        QTest::newRow("begun on this very day")
            << QDate(2026, 3, 15) << 15 << QDate(2026, 3, 15) << QDate(2026, 3, 31);
        QTest::newRow("begun last month")
            << QDate(2026, 3, 10) << 15 << QDate(2026, 2, 15) << QDate(2026, 3, 14);
        QTest::newRow("across the new year")
            << QDate(2026, 1, 5) << 15 << QDate(2025, 12, 15) << QDate(2026, 1, 14);
        // March has a 31st, so the month begun on 31 March runs to 30 April.
        QTest::newRow("31st, last month has one")
            << QDate(2026, 4, 30) << 31 << QDate(2026, 3, 31) << QDate(2026, 4, 30);
        // February has no 31st, so the month begun on 1 March runs to 30 March.
        QTest::newRow("31st, last month lacks one")
            << QDate(2026, 3, 30) << 31 << QDate(2026, 3, 1) << QDate(2026, 3, 30);
        QTest::newRow("31st on the 31st")
            << QDate(2026, 3, 31) << 31 << QDate(2026, 3, 31) << QDate(2026, 3, 31);
        // A start of 0 gives the calendar month, as a start of 1 does.
        QTest::newRow("no start day") << QDate(2026, 3, 10) << 0 << QDate(2026, 3, 1) << QDate(2026, 3, 31);
    }

    void findsTheAccountMonth()
    {
        QFETCH(QDate, today);
        QFETCH(int, startOfMonth);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        const AccountMonth month = AccountMonth::containing(today, startOfMonth);
        QCOMPARE(month.first, first);
        QCOMPARE(month.last, last);
    }

    void sumsTheSixTotals_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("startOfMonth");
        QTest::addColumn<double>("todayHours");
        QTest::addColumn<double>("monthHours");
        QTest::newRow("start 1: the calendar month so far")
            << QDate(2026, 3, 20) << QStringLiteral("1") << 512.0
            << (16 + 32 + 64 + 128 + 256 + 512 + 1024 + 2048.0);
        QTest::newRow("start 15, on the 20th")
            << QDate(2026, 3, 20) << QStringLiteral("15") << 512.0 << (256 + 512 + 1024 + 2048.0);
        // The month begun 15 February runs to 14 March, so it sums the rows from 15 February to 14
        // March: 4 to 128.
        QTest::newRow("start 15, on the 10th")
            << QDate(2026, 3, 10) << QStringLiteral("15") << 64.0 << (4 + 8 + 16 + 32 + 64 + 128.0);
        QTest::newRow("start 31, on the 30th of April")
            << QDate(2026, 4, 30) << QStringLiteral("31") << 8192.0 << (2048 + 4096 + 8192.0);
        // An empty StartOfMonth gives the same month as a start of 1, and 21 March has no row, so
        // today's sum is 0.
        QTest::newRow("day without sessions")
            << QDate(2026, 3, 21) << QString() << 0.0 << (16 + 32 + 64 + 128 + 256 + 512 + 1024 + 2048.0);
    }

    void sumsTheSixTotals()
    {
        QFETCH(QDate, today);
        QFETCH(QString, startOfMonth);
        QFETCH(double, todayHours);
        QFETCH(double, monthHours);
        MonitorRig rig(QDateTime(today, QTime(12, 0, 0)));
        for (const auto& [date, hours] : Rows) {
            // Each row runs from 9:00 to 10:00, with its hours as time and twice its hours as
            // data.
            rig.log().addRow({date, QTime(9, 0, 0), hours, 2 * hours, QTime(10, 0, 0), MonitorRig::Account,
                              Supervision::World});
        }
        // The same account in other letters counts; another account does not.
        rig.log().addRow(
            {today, QTime(8, 0, 0), 0, 0, QTime(8, 0, 0), MonitorRig::Account.toUpper(), Supervision::World});
        // A million hours under another account would show in any sum that counted it.
        rig.log().addRow({today, QTime(7, 0, 0), 1e6, 1e6, QTime(8, 0, 0), QStringLiteral("Other ISP"),
                          Supervision::World});
        // Stored before the refresh, whose monthly sums depend on it.
        rig.settings->writeSetting(MonitorRig::Account, QStringLiteral("StartOfMonth"), startOfMonth);
        rig.app().totals().setAccount(MonitorRig::Account);

        rig.app().totalsRefresh().refreshTotals(false);
        const UsageFigures& figures = rig.app().figures();
        QCOMPARE(figures.number(UsagePeriod::Daily, UsageKind::Time), todayHours);
        // Data is twice the time, as each row was written.
        QCOMPARE(figures.number(UsagePeriod::Daily, UsageKind::Data), 2 * todayHours);
        QCOMPARE(figures.number(UsagePeriod::Monthly, UsageKind::Time), monthHours);
        QCOMPARE(figures.number(UsagePeriod::Monthly, UsageKind::Data), 2 * monthHours);
        // The total covers every row of the account, whatever its month.
        QCOMPARE(figures.number(UsagePeriod::Total, UsageKind::Time), AllRows);
        QCOMPARE(figures.number(UsagePeriod::Total, UsageKind::Data), 2 * AllRows);
    }

    void showsNothingForAnAccountWithoutSessions()
    {
        MonitorRig rig;
        rig.log().addRow({rig.clock.now().date(), QTime(9, 0, 0), 1, 1, QTime(10, 0, 0), MonitorRig::Account,
                          Supervision::World});
        // The log holds a row only for MonitorRig::Account, so the selected account has none.
        rig.app().totals().setAccount(QStringLiteral("New ISP"));
        rig.app().totalsRefresh().refreshTotals(true);
        const UsageFigures& figures = rig.app().figures();
        for (const UsagePeriod period : {UsagePeriod::Daily, UsagePeriod::Monthly, UsagePeriod::Total}) {
            QCOMPARE(figures.number(period, UsageKind::Time), 0.0);
            QCOMPARE(figures.number(period, UsageKind::Data), 0.0);
            // An empty period reads 0:00:00 for time and 0.00 KB for data.
            QCOMPARE(figures.text(period, UsageKind::Time), QStringLiteral("0:00:00"));
            QCOMPARE(figures.text(period, UsageKind::Data), QStringLiteral("0.00 KB"));
        }
    }
};

QTEST_GUILESS_MAIN(TestUsageTotals)
#include "tst_usagetotals.moc"
