/*
 * Checks the report layer over a temporary usage log. It covers UsageQuery's text answers for each
 * field and calculation under date ranges and account or user filters, and 64-bit counts with a
 * 755-page report. It also covers UsageChart's grids for each kind of chart, ChartScale's axis top
 * and steps, the log's date span and user names, and case-insensitive user matching beyond ASCII.
 * init gives each test a fresh empty log and cleanup destroys it, so no rows carry over between
 * tests.
 */
#include "TempUsageLog.h"
#include "reports/ChartScale.h"
#include "reports/UsageChart.h"
#include "reports/UsageQuery.h"
#include "reports/UsageReport.h"
#include "storage/usagelog/UsageLog.h"

#include <QLocale>
#include <QTest>
#include <algorithm>

using namespace taviro;

namespace {

const QString Home = QStringLiteral("Home ISP");
const QString Work = QStringLiteral("Work");
const QString Alice = QStringLiteral("Alice");
const QString Bob = QStringLiteral("Bob");

// A session from hour:00 to hour:59 on date with the given hours and megabytes.
SessionRow session(const QDate& date, int hour, double hours, double megabytes, const QString& account,
                   const QString& user)
{
    return {date, QTime(hour, 0), hours, megabytes, QTime(hour, 59), account, user};
}

// Six sessions from 1 March to 30 April 2001 (one of them under the account's name in small
// letters), one on 1 May and one in March of the next year.
void addSessions(UsageLog& log)
{
    // From 1 March to 30 April the six sessions total 8.25 hours on five dates; the May and
    // next-March rows lie outside that range and give the month cases their extra months.
    log.addRows({
        session(QDate(2001, 3, 1), 9, 1.0, 10, Home, Alice),
        session(QDate(2001, 3, 1), 14, 0.5, 5, Home, Bob),
        session(QDate(2001, 3, 2), 9, 3.0, 100, Work, Alice),
        session(QDate(2001, 3, 15), 9, 2.0, 20, Home, Alice),
        session(QDate(2001, 4, 2), 9, 0.25, 1, Home.toLower(), Alice),
        session(QDate(2001, 4, 30), 9, 1.5, 30, Home, Bob),
        session(QDate(2001, 5, 1), 9, 1.0, 1, Home, Alice),
        session(QDate(2002, 3, 5), 9, 1.0, 1, Home, Alice),
    });
}

} // namespace

class TestUsageQuery : public QObject
{
    Q_OBJECT

private slots:
    // Fixes the default locale to US English so expected texts such as 100.00 MB do not depend on
    // the machine's locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void init()
    {
        m_temp = std::make_unique<TempUsageLog>();
        // m_log points into m_temp, so it is valid only between init and cleanup.
        m_log = &m_temp->log;
    }

    void cleanup() { m_temp.reset(); }

    void answers_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QueryField>("field");
        QTest::addColumn<QueryCalculation>("calculation");
        QTest::addColumn<QString>("answer");

        const QDate march1(2001, 3, 1);
        const QDate april30(2001, 4, 30);
        const QString all;
        using F = QueryField;
        using C = QueryCalculation;
        // 1.0 + 0.5 + 3.0 + 2.0 + 0.25 + 1.5 = 8.25 hours, shown as 8:15:00; swapping start and
        // end gives the same answer.
        QTest::newRow("session sum") << march1 << april30 << all << all << F::SessionTime << C::Sum
                                     << "8:15:00";
        QTest::newRow("dates swapped")
            << april30 << march1 << all << all << F::SessionTime << C::Sum << "8:15:00";
        // 8.25 / 6 = 1.375 hours = 1:22:30; the minimum is the 0.25-hour session under the
        // lowercase account.
        QTest::newRow("session average")
            << march1 << april30 << all << all << F::SessionTime << C::Average << "1:22:30";
        QTest::newRow("session minimum")
            << march1 << april30 << all << all << F::SessionTime << C::Minimum << "0:15:00";
        QTest::newRow("session data maximum")
            << march1 << april30 << all << all << F::SessionData << C::Maximum << "100.00 MB";
        QTest::newRow("sessions counted")
            << march1 << april30 << all << all << F::SessionData << C::Count << "6";
        // Five dates with sessions, whatever the 61 calendar days.
        QTest::newRow("distinct days") << march1 << april30 << all << all << F::DailyData << C::Count << "5";
        // Daily figures total each date first: 1 March 1.5, 2 March 3.0, 15 March 2.0, 2 April
        // 0.25 and 30 April 1.5 hours.
        QTest::newRow("daily minimum is the smallest day")
            << march1 << april30 << all << all << F::DailyTime << C::Minimum << "0:15:00";
        // For the calendar-day average, 29700 seconds over 61 days is about 486.9 s, shown rounded
        // as 0:08:07.
        QTest::newRow("daily maximum is the largest day")
            << march1 << april30 << all << all << F::DailyTime << C::Maximum << "3:00:00";
        // 8.25 hours spread over all 61 days.
        QTest::newRow("daily average over calendar days")
            << march1 << april30 << all << all << F::DailyTime << C::Average << "0:08:07";
        QTest::newRow("one day's average is its total")
            << march1 << march1 << all << all << F::DailyTime << C::Average << "1:30:00";
        // The monthly average is total x 31 / calendar days: 6.5 x 31 / 31 = 6:30:00; 9.25 x 31 /
        // 62 = 4:37:30 with the 1 May hour; and 8.25 x 31 / 61 = 4.1926 h = 4:11:33.
        QTest::newRow("monthly average over 31 days")
            << march1 << QDate(2001, 3, 31) << all << all << F::MonthlyTime << C::Average << "6:30:00";
        QTest::newRow("monthly average over 62 days")
            << march1 << QDate(2001, 5, 1) << all << all << F::MonthlyTime << C::Average << "4:37:30";
        QTest::newRow("monthly average over 61 days")
            << march1 << april30 << all << all << F::MonthlyTime << C::Average << "4:11:33";
        // March, April and May 2001 plus March 2002 make four months; March of the two years is
        // not merged.
        QTest::newRow("months of different years apart")
            << march1 << QDate(2002, 3, 31) << all << all << F::MonthlyTime << C::Count << "4";
        // The five Home sessions, the lowercase one included, match the upper-case filter; the
        // Work session does not.
        QTest::newRow("account in any letter case")
            << march1 << april30 << Home.toUpper() << all << F::SessionTime << C::Count << "5";
        // Alice's Home sessions give 1.0 + 2.0 + 0.25 = 3.25 hours; Bob's, across both accounts,
        // give 0.5 + 1.5 = 2 hours.
        QTest::newRow("account and user")
            << march1 << april30 << Home << Alice << F::SessionTime << C::Sum << "3:15:00";
        QTest::newRow("user of every account")
            << march1 << april30 << all << Bob << F::SessionTime << C::Sum << "2:00:00";
        const QDate y2000(2000, 1, 1);
        const QDate end2000(2000, 12, 31);
        // There are no sessions in 2000, so each calculation answers zero in its own format rather
        // than with empty text.
        QTest::newRow("empty sum") << y2000 << end2000 << all << all << F::SessionTime << C::Sum << "0:00:00";
        QTest::newRow("empty average")
            << y2000 << end2000 << all << all << F::DailyTime << C::Average << "0:00:00";
        QTest::newRow("empty minimum is zero")
            << y2000 << end2000 << all << all << F::SessionTime << C::Minimum << "0:00:00";
        QTest::newRow("empty data minimum")
            << y2000 << end2000 << all << all << F::MonthlyData << C::Minimum << "0.00 KB";
        QTest::newRow("empty count") << y2000 << end2000 << all << all << F::DailyData << C::Count << "0";
    }

    void answers()
    {
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QString, account);
        QFETCH(QString, user);
        QFETCH(QueryField, field);
        QFETCH(QueryCalculation, calculation);
        QFETCH(QString, answer);
        addSessions(*m_log);
        QueryRequest request{calculation, field, start, end, std::nullopt, std::nullopt};
        // An empty column leaves account or user as nullopt, which applies no filter.
        if (!account.isEmpty()) {
            request.account = account;
        }
        if (!user.isEmpty()) {
            request.user = user;
        }
        QCOMPARE(UsageQuery::calculate(*m_log, request).text, answer);
    }

    // Counters are 64-bit: 40,000 sessions on 40,000 dates are counted, summed and paged.
    void countsPastSixteenBits()
    {
        QList<SessionRow> rows;
        const QDate first(1950, 1, 1);
        // 40,000 is past the signed 16-bit limit of 32767; each row has its own date, so the daily
        // count is 40,000 as well.
        for (int i = 0; i < 40000; ++i) {
            rows.append(session(first.addDays(i), 12, 0.5, 1, Home, Alice));
        }
        m_log->addRows(rows);
        const QDate last = first.addDays(39999);
        QueryRequest request{
            QueryCalculation::Count, QueryField::SessionTime, first, last, std::nullopt, std::nullopt};
        QCOMPARE(UsageQuery::calculate(*m_log, request).text, QStringLiteral("40000"));
        request.field = QueryField::DailyData;
        QCOMPARE(UsageQuery::calculate(*m_log, request).count, 40000);
        request.calculation = QueryCalculation::Sum;
        request.field = QueryField::SessionTime;
        // 40,000 x 0.5 hours = 20000:00:00, so hours are not wrapped into days.
        QCOMPARE(UsageQuery::calculate(*m_log, request).text, QStringLiteral("20000:00:00"));

        const UsageReport report(*m_log, ReportRequest{Home, std::nullopt, first, last});
        // With integer division, 2 + 39960 / 53 = 2 + 753 = 755 pages, which the last page's
        // footer must match.
        QCOMPARE(report.pageCount(), 2 + (40000 - 40) / 53);
        const ReportPage lastPage = report.page(report.pageCount());
        QCOMPARE(lastPage.footer(), QStringLiteral("Page 755 of 755"));
        const auto countLine =
            std::find_if(lastPage.lines.begin(), lastPage.lines.end(), [](const ReportLine& line) {
                // Finds the summary line whose first text is the session-count label; its last
                // text holds the padded count.
                return !line.texts.isEmpty() && line.texts.first().text == QStringLiteral("# of Sessions");
            });
        QVERIFY(countLine != lastPage.lines.end());
        QCOMPARE(countLine->texts.last().text.trimmed(), QStringLiteral("40000"));
    }

    void chartGrids()
    {
        // Two Mondays and a Sunday of March 2001, a Monday of March 2002, Home ISP in two spellings.
        m_log->addRows({
            session(QDate(2001, 3, 5), 9, 1.0, 10, Home, Alice),
            session(QDate(2001, 3, 12), 9, 2.0, 20, Home.toUpper(), Bob),
            session(QDate(2001, 3, 4), 9, 0.5, 5, Work, QString()),
            session(QDate(2002, 3, 4), 9, 4.0, 40, Home, Alice),
        });
        // 1 March 2001 was a Thursday, so 4 March is a Sunday and 5 and 12 March are Mondays; 4
        // March 2002 is also a Monday.
        const ChartGrid week = UsageChart::build(*m_log, ChartKind::WeekdayTime);
        QCOMPARE(week.title, QStringLiteral("Time Chart by Week"));
        QCOMPARE(week.valueAxisTitle, QStringLiteral("Total Hours"));
        QCOMPARE(week.columnCount(), 2);
        QCOMPARE(week.columnLabels.at(0).compare(Home, Qt::CaseInsensitive), 0);
        QCOMPARE(week.rowLabels.first(), QStringLiteral("Mon"));
        QCOMPARE(week.rowLabels.last(), QStringLiteral("Sun"));
        QCOMPARE(week.value(0, 0), 7.0); // every Monday of Home ISP, whatever the spelling
        QCOMPARE(week.value(6, 1), 0.5); // the Sunday in row 7
        QVERIFY(week.legendShown && week.stacked);

        // Rows are the 12 months whatever the year, so March holds Home's 10 + 20 + 40 MB.
        const ChartGrid month = UsageChart::build(*m_log, ChartKind::MonthData);
        QCOMPARE(month.rowCount(), 12);
        QCOMPARE(month.rowLabels.at(2), QStringLiteral("Mar"));
        QCOMPARE(month.value(2, 0), 70.0); // March of both years
        QCOMPARE(month.valueAxisTitle, QStringLiteral("Total Megabytes"));

        // The account chart has a single column and one row per account, with no legend and no
        // stacking.
        const ChartGrid account = UsageChart::build(*m_log, ChartKind::AccountTime);
        QCOMPARE(account.columnCount(), 1);
        QCOMPARE(account.rowLabels.at(1), Work);
        QCOMPARE(account.value(0, 0), 7.0);
        QVERIFY(!account.legendShown && !account.stacked);

        // An empty user name gets its own row, labelled (no user), ahead of the named users.
        const ChartGrid user = UsageChart::build(*m_log, ChartKind::UserData);
        QCOMPARE(user.rowLabels, (QStringList{QStringLiteral("(no user)"), Alice, Bob}));
        QCOMPARE(user.value(0, 1), 5.0);  // nobody, Work
        QCOMPARE(user.value(1, 0), 50.0); // Alice, Home ISP
        QCOMPARE(user.value(2, 0), 20.0); // Bob, HOME ISP joins Home ISP
        QVERIFY(user.legendShown && user.stacked);
    }

    void chartScale_data()
    {
        QTest::addColumn<double>("largest");
        QTest::addColumn<double>("top");
        QTest::addColumn<int>("segments");
        QTest::addColumn<int>("decimals");
        // Each case gives the largest value and the expected top, segment count and decimals; 12
        // rises to 12.5 in five steps of 2.5, which needs one decimal.
        QTest::newRow("just under a round top") << 19.99 << 20.0 << 4 << 0;
        QTest::newRow("on a tick") << 20.0 << 20.0 << 4 << 0;
        QTest::newRow("steps of 2.5") << 12.0 << 12.5 << 5 << 1;
        QTest::newRow("below one") << 0.37 << 0.4 << 4 << 1;
        QTest::newRow("hundreds of thousands") << 612345.0 << 800000.0 << 4 << 0;
        // Zero and NaN both fall back to a top of 1 in five steps of 0.2.
        QTest::newRow("nothing recorded") << 0.0 << 1.0 << 5 << 1;
        QTest::newRow("not a number") << qQNaN() << 1.0 << 5 << 1;
    }

    void chartScale()
    {
        QFETCH(double, largest);
        QFETCH(double, top);
        QFETCH(int, segments);
        QFETCH(int, decimals);
        const ChartScale scale = ChartScale::of(largest);
        QCOMPARE(scale.top, top);
        QCOMPARE(scale.segments, segments);
        QCOMPARE(scale.decimals, decimals);
        // In each case the steps must add up exactly to the top.
        QCOMPARE(scale.step * scale.segments, scale.top);
    }

    void chartOfEmptyLog()
    {
        // An empty log still gives a weekday chart its seven rows but no columns, while a user
        // chart, whose rows come from the data, has no rows.
        const ChartGrid grid = UsageChart::build(*m_log, ChartKind::WeekdayData);
        QCOMPARE(grid.rowCount(), 7);
        QCOMPARE(grid.columnCount(), 0);
        QCOMPARE(UsageChart::build(*m_log, ChartKind::UserTime).rowCount(), 0);
    }

    void recordedSpanAndUsers()
    {
        // An empty log's span starts with a null date.
        QCOMPARE(m_log->dateSpan().first, QDate());
        addSessions(*m_log);
        // The span covers every recorded date, including sessions outside the query ranges, and
        // each user is listed once.
        QCOMPARE(m_log->dateSpan(), std::make_pair(QDate(2001, 3, 1), QDate(2002, 3, 5)));
        QCOMPARE(m_log->userNames(), (QStringList{Alice, Bob}));
    }

    // Names differing only in the case of letters beyond ASCII are one user in the lists, the
    // query, the report's rows, the chart, the command line's rows and the permission's sums.
    void aUserIsOneUserWhateverTheCaseOfTheLetters()
    {
        // Two names with letters beyond ASCII, each added once as written and once upper-cased, so
        // only Unicode case folding can join the spellings.
        const QString zoe = QStringLiteral("Zo\u00eb");
        const QString peter = QStringLiteral("\u041f\u0435\u0442\u0440");
        m_log->addRows({
            session(QDate(2001, 3, 1), 9, 2.0, 20, Home, zoe),
            session(QDate(2001, 3, 1), 12, 1.0, 10, Home, zoe.toUpper()),
            session(QDate(2001, 3, 2), 9, 0.5, 5, Home, peter),
            session(QDate(2001, 3, 2), 12, 0.5, 5, Home, peter.toUpper()),
        });
        const QStringList users = m_log->userNames();
        QCOMPARE(users.size(), 2);
        // Whichever spelling is looked up, it must match exactly one listed user after case
        // folding.
        for (const QString& user : {zoe.toUpper(), peter.toLower()}) {
            QCOMPARE(std::count_if(
                         users.cbegin(), users.cend(),
                         [&](const QString& name) { return name.toCaseFolded() == user.toCaseFolded(); }),
                     1);
        }
        const QueryRequest request{QueryCalculation::Sum, QueryField::SessionTime,
                                   QDate(2001, 1, 1),     QDate(2001, 12, 31),
                                   std::nullopt,          zoe.toLower()};
        // Both spellings of the first name give 2.0 + 1.0 hours, found through its lowercase form.
        QCOMPARE(UsageQuery::calculate(*m_log, request).text, QStringLiteral("3:00:00"));
        const ReportRequest report{Home, peter.toUpper(), QDate(2001, 1, 1), QDate(2001, 12, 31)};
        QCOMPARE(m_log->reportRowCount(report.filter()), 2);
        QCOMPARE(m_log->rows(LogFilter{{}, {}, {}, zoe.toLower()}).size(), 2);
        // sumsForUser joins both spellings on 1 March: 2.0 + 1.0 = 3.0 hours.
        QCOMPARE(m_log->sumsForUser(zoe.toUpper(), QDate(2001, 3, 1), QDate(2001, 3, 1)).hours, 3.0);
        QCOMPARE(UsageChart::build(*m_log, ChartKind::UserTime).rowLabels.size(), 2);
    }

private:
    std::unique_ptr<TempUsageLog> m_temp;
    UsageLog* m_log = nullptr;
};

QTEST_GUILESS_MAIN(TestUsageQuery)
#include "tst_usagequery.moc"
