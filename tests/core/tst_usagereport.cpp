/*
 * Tests the paged usage report and its HTML export, each test function working on a fresh log.
 * sessions() makes rows twenty to a day, each 30 minutes and 2 MB long, so a row's index gives its
 * date and start hour; textsOf and hasLine read a drawn page back as text lines for matching. The
 * default locale is set to US English once, so dates and numbers in the expected texts, such as
 * 3/1/2001, are fixed. Pagination is checked through both the ReportPagination counts and the
 * drawn pages. The HTML is checked for escaping, CRLF line ends and, through an external Python
 * html5lib parser, strict HTML5 parsing.
 */
#include "TempUsageLog.h"
#include "base/DateTexts.h"
#include "base/FigureTexts.h"
#include "reports/ReportHtml.h"
#include "reports/ReportPagination.h"
#include "reports/UsageReport.h"
#include "storage/usagelog/UsageLog.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTest>

using namespace taviro;

namespace {

const QString Home = QStringLiteral("Home ISP");
const QDate First(2001, 3, 1);

QList<SessionRow> sessions(int count, const QString& account = Home,
                           const QString& user = QStringLiteral("Alice"))
{
    QList<SessionRow> rows;
    for (int i = 0; i < count; ++i) {
        // Row i falls on day i/20 at hour i%20 and ends at half past; row 45, for example, is 3
        // March at 05:00.
        rows.append({First.addDays(i / 20), QTime(i % 20, 0), 0.5, 2.0, QTime(i % 20, 30), account, user});
    }
    return rows;
}

// The texts of a page's lines, each line's texts joined by a space.
QStringList textsOf(const ReportPage& page)
{
    QStringList lines;
    for (const ReportLine& line : page.lines) {
        QString text;
        for (const ReportText& part : line.texts) {
            // Each part is prefixed by a space, so every line starts with one; hasLine simplifies
            // the line before matching.
            text += QLatin1Char(' ') + part.text;
        }
        lines.append(text);
    }
    return lines;
}

// True when any line, with its runs of spaces collapsed, starts with the given text.
bool hasLine(const ReportPage& page, const QString& start)
{
    const QStringList lines = textsOf(page);
    return std::any_of(lines.begin(), lines.end(),
                       [&](const QString& line) { return line.simplified().startsWith(start); });
}

} // namespace

class TestUsageReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // Each test function and each data row gets an empty log in a new profile; m_log points into
    // m_temp and is valid until cleanup.
    void init()
    {
        m_temp = std::make_unique<TempUsageLog>();
        m_log = &m_temp->log;
    }

    void cleanup() { m_temp.reset(); }

    void pagination_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<int>>("rowsPerPage");
        // An empty report still has one page, which holds only the summary.
        QTest::newRow("empty") << 0 << QList<int>{0};
        // The summary fits on a page only when its rows leave room for nine more: 39 of page 1's
        // 48 rows, or 44 of a later page's 53.
        QTest::newRow("39 rows and the summary on one page") << 39 << QList<int>{39};
        QTest::newRow("40 rows push the summary over") << 40 << QList<int>{40, 0};
        QTest::newRow("48 rows fill page 1") << 48 << QList<int>{48, 0};
        QTest::newRow("92 rows and the summary on two pages") << 92 << QList<int>{48, 44};
        QTest::newRow("93 rows push it over") << 93 << QList<int>{48, 45, 0};
        // 48 + 53 rows leave no room for the summary, so it gets a page of its own.
        QTest::newRow("101 rows: page 2 full, page 3 the summary") << 101 << QList<int>{48, 53, 0};
        // 48 + 3 × 53 + 43 = 250, and 43 rows leave room for the summary.
        QTest::newRow("250 rows on five pages") << 250 << QList<int>{48, 53, 53, 53, 43};
    }

    // Every page holds the same number of lines whatever its rows: page 1 three empty lines, the
    // title block, 54 body lines and the footer; every later page 59 body lines.
    void pagination()
    {
        QFETCH(int, rows);
        QFETCH(QList<int>, rowsPerPage);
        m_log->addRows(sessions(rows));
        const UsageReport report(*m_log, ReportRequest{Home, std::nullopt, First, First.addYears(1)});
        QCOMPARE(report.pageCount(), rowsPerPage.size());
        // Counts the rows before each page; a page's first row is checked only when the page has
        // rows.
        qint64 firstRow = 0;
        for (int page = 1; page <= rowsPerPage.size(); ++page) {
            const ReportPagination& pagination = report.pagination();
            QCOMPARE(pagination.rowsOn(page), rowsPerPage.at(page - 1));
            if (rowsPerPage.at(page - 1) > 0) {
                QCOMPARE(pagination.firstRow(page), firstRow);
            }
            firstRow += rowsPerPage.at(page - 1);
            const ReportPage drawn = report.page(page);
            // The page's rows in report order, read from whichever end is nearer.
            const int firstLine = page == 1 ? 9 : 5;
            for (int row = 0; row < rowsPerPage.at(page - 1); ++row) {
                // The report index of this row; firstRow already includes this page, so the page's
                // rows are subtracted.
                const qint64 number = firstRow - rowsPerPage.at(page - 1) + row;
                const QString expected = QStringLiteral("%1 %2").arg(
                    shortDateText(First.addDays(number / 20)), QTime(number % 20, 0).toString(u"HH:mm:ss"));
                QVERIFY2(textsOf(drawn).at(firstLine + row).simplified().startsWith(expected),
                         qPrintable(expected));
            }
            // 62 lines on page 1 and 63 on each later page, however many rows they hold.
            QCOMPARE(drawn.lines.size(), page == 1 ? 3 + 4 + 54 + 1 : 3 + 59 + 1);
            QCOMPARE(hasLine(drawn, QStringLiteral("# of Sessions")), page == rowsPerPage.size());
            QCOMPARE(textsOf(drawn).last().trimmed(),
                     QStringLiteral("Page %1 of %2").arg(page).arg(rowsPerPage.size()));
            QCOMPARE(hasLine(drawn, QStringLiteral("Taviro Usage Report:")), page == 1);
        }
        // The pages together hold each row exactly once.
        QCOMPARE(firstRow, rows);
    }

    void emptyReportShowsZeroSummary()
    {
        m_log->addRows(sessions(3));
        // A start after the end selects nothing; the title names the dates as given.
        const UsageReport report(*m_log, ReportRequest{Home, std::nullopt, QDate(2001, 4, 1), First});
        const ReportPage page = report.page(1);
        QCOMPARE(report.title(), QStringLiteral("Taviro Usage Report: 4/1/2001 to 3/1/2001"));
        for (const QString& label : {QStringLiteral("Sum"), QStringLiteral("Average"),
                                     QStringLiteral("Minimum"), QStringLiteral("Maximum")}) {
            // With no session selected, the time and data figures of all four lines are zero.
            QVERIFY2(hasLine(page, label + QStringLiteral(" 0:00:00 0 MB")), qPrintable(label));
        }
        QVERIFY(hasLine(page, QStringLiteral("# of Sessions 0")));
        QCOMPARE(page.footer(), QStringLiteral("Page 1 of 1"));
    }

    void minimumAndMaximumOfUnequalSessions()
    {
        // One session of 30 minutes and 1 MB, one of 2 hours and 5 MB.
        m_log->addRows({{First, QTime(8, 0), 0.5, 1.0, QTime(8, 30), Home, QStringLiteral("Alice")},
                        {First, QTime(9, 0), 2.0, 5.0, QTime(11, 0), Home, QStringLiteral("Alice")}});
        const ReportPage page = UsageReport(*m_log, ReportRequest{Home, std::nullopt, First, First}).page(1);
        QVERIFY(hasLine(page, QStringLiteral("Minimum 0:30:00 1.00 MB")));
        QVERIFY(hasLine(page, QStringLiteral("Maximum 2:00:00 5.00 MB")));
        // (0:30 + 2:00) / 2 = 1:15 and (1 + 5) / 2 = 3 MB.
        QVERIFY(hasLine(page, QStringLiteral("Average 1:15:00 3.00 MB")));
    }

    void rowsAndSummaryOfOneUser()
    {
        const QString longUser = QStringLiteral("Bartholomew Jr"); // 14 characters
        m_log->addRows(sessions(39, Home, longUser));
        QList<SessionRow> others = sessions(10, Home, QStringLiteral("Zed"));
        for (SessionRow& row : others) {
            // Zed's sessions start at 31 minutes past the hour, after the long user's sessions end
            // at half past.
            row.TimeLogOn = row.TimeLogOn.addSecs(1800 + 60);
        }
        m_log->addRows(others);
        // 39 rows of the one user fit on one page although the account has 49.
        const UsageReport mine(*m_log, ReportRequest{Home, longUser, First, First.addDays(5)});
        QCOMPARE(mine.pageCount(), 1);
        const ReportPage page = mine.page(1);
        // The 14-character user is cut to its first 11 characters followed by "..".
        QVERIFY(hasLine(page, QStringLiteral("3/1/2001 00:00:00 0:30:00 2.00 MB 00:30:00 Bartholomew..")));
        // 39 × 0.5 hours = 19.5 hours and 39 × 2 MB = 78 MB.
        QVERIFY(hasLine(page, QStringLiteral("Sum 19:30:00 78.00 MB")));
        QVERIFY(hasLine(page, QStringLiteral("# of Sessions 39")));
        QVERIFY(!hasLine(page, QStringLiteral("Zed")));
        const UsageReport everyone(*m_log, ReportRequest{Home, std::nullopt, First, First.addDays(5)});
        // The account's 49 rows pass page 1's 48, so the summary goes to page 2.
        QCOMPARE(everyone.pageCount(), 2);
        QVERIFY(hasLine(everyone.page(2), QStringLiteral("# of Sessions 49")));
    }

    void htmlEscapesEveryName()
    {
        const QString script = QStringLiteral("<script>alert(1)</script>");
        const QString tom = QStringLiteral("Tom & \"Jerry\" Ünal the 14+");
        m_log->addRows(sessions(2, script, tom));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // The script text is the account name and the ampersand-and-quote text is the user, so
        // both kinds of cell are written.
        QVERIFY(ReportHtml::write(*m_log, ReportRequest{script, std::nullopt, First, First}, buffer));
        const QString html = QString::fromUtf8(buffer.data());
        QVERIFY(!html.contains(script));
        QVERIFY(html.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt;")));
        // The user whole, escaped.
        QVERIFY(html.contains(QStringLiteral("<td>Tom &amp; &quot;Jerry&quot; Ünal the 14+</td>")));
        QVERIFY(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
        // Equal counts mean that every line feed is preceded by a carriage return.
        QVERIFY(buffer.data().count("\r\n") == buffer.data().count("\n"));
        // Seven rows with no session (see htmlOfEmptyRange), plus one per session.
        QCOMPARE(html.count(QStringLiteral("  <tr>")), 1 + 2 + 1 + 5);
        QVERIFY(html.contains(QStringLiteral("<td>2</td>\r\n    <td>2</td>\r\n")));
    }

    // A real HTML5 parser in strict mode: any parse error (an unclosed or misnested element, a
    // missing doctype) fails the test.
    void htmlParsesAsHtml5()
    {
        const QString odd = QStringLiteral("<b>&\"Q");
        QList<SessionRow> rows = sessions(4, odd);
        // CJK and accented users and an empty one, so that each kind of cell must still parse.
        rows[0].User = QStringLiteral("東京太郎");
        rows[1].User = QStringLiteral("Zoë");
        rows[2].User.clear();
        m_log->addRows(rows);
        const QString path = m_temp->profile.filePath(QStringLiteral("report.html"));
        QCOMPARE(ReportHtml::exportTo(*m_log, ReportRequest{odd, std::nullopt, First, First}, path),
                 QString());
        QProcess parser;
        // Needs /usr/bin/python3 with html5lib. The script prints the root's lang, the meta
        // charset, the h2 text and the number of tr elements.
        parser.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sys, html5lib\n"
                                     "doc = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False)"
                                     ".parse(open(sys.argv[1], 'rb'))\n"
                                     "print(doc.get('lang'), doc.find('head/meta').get('charset'), "
                                     "doc.find('body/h2').text, len(doc.findall('.//tr')))\n"),
                      path});
        QVERIFY(parser.waitForFinished(60000));
        const QString verdict = QString::fromUtf8(parser.readAllStandardOutput()).trimmed();
        QVERIFY2(parser.exitCode() == 0, qPrintable(QString::fromUtf8(parser.readAllStandardError())));
        // The parser unescapes the h2, giving back the account name as plain text; 7 + 4 sessions
        // = 11 rows.
        QCOMPARE(verdict, QStringLiteral("en utf-8 %1 %2").arg(odd).arg(1 + 4 + 1 + 5));
    }

    void htmlOfEmptyRange()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(ReportHtml::write(*m_log, ReportRequest{Home, std::nullopt, First, First}, buffer));
        const QString html = QString::fromUtf8(buffer.data());
        QCOMPARE(html.count(QStringLiteral("  <tr>")), 1 + 1 + 5);
        // Four time cells and four data cells read zero; zero data is shown as 0.00 KB.
        QCOMPARE(html.count(QStringLiteral(">0:00:00<")), 4);
        QCOMPARE(html.count(QStringLiteral(">0.00 KB<")), 4);
        QVERIFY(html.endsWith(QStringLiteral("</html>\r\n")));
    }

    void exportReplacesTheFileWhole()
    {
        m_log->addRows(sessions(5));
        const QString path = m_temp->profile.filePath(QStringLiteral("report.htm"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The old file is far larger than the report, so any bytes left from it would show as runs
        // of x.
        old.write(QByteArray(100000, 'x'));
        old.close();
        QCOMPARE(ReportHtml::exportTo(*m_log, ReportRequest{Home, std::nullopt, First, First}, path),
                 QString());
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        QVERIFY(bytes.startsWith("<!DOCTYPE html>\r\n"));
        QVERIFY(!bytes.contains("xxx"));

        // The directory does not exist, so the export must fail with a message.
        const QString nowhere = m_temp->profile.filePath(QStringLiteral("missing/report.htm"));
        QVERIFY(!ReportHtml::exportTo(*m_log, ReportRequest{Home, std::nullopt, First, First}, nowhere)
                     .isEmpty());
        QVERIFY(!QFile::exists(nowhere));
        // Only the first report remains; the failed export left no file whose name contains
        // "report".
        QCOMPARE(QDir(m_temp->profile.path()).entryList(QDir::Files).filter(QStringLiteral("report")).size(),
                 1);
    }

private:
    std::unique_ptr<TempUsageLog> m_temp;
    UsageLog* m_log = nullptr;
};

QTEST_GUILESS_MAIN(TestUsageReport)
#include "tst_usagereport.moc"
