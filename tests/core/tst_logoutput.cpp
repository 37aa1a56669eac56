/*
 * Checks how LogOutput writes one session row as CSV and as JSON. The written helper adds a single
 * row to a LogOutput whose sink appends each block to a string, then calls finish, so the test
 * sees everything the output emits. Each data row gives the expected CSV line and JSON line for
 * one SessionRow. Session hours become whole seconds and megabytes become bytes. A missing figure
 * or log-off becomes an empty CSV field or a JSON null.
 */
#include "cli/LogOutput.h"

#include <QTest>

#include <limits>

using namespace taviro;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(taviro::SessionRow)

// The rows of `taviro log` as programs read them, written straight into the output's block.
class TestLogOutput : public QObject
{
    Q_OBJECT

private:
    static QString written(OutputFormat format, const SessionRow& row)
    {
        QString text;
        LogOutput output(format, [&text](const QString& block) { text += block; });
        output.add(row);
        output.finish();
        return text;
    }

private slots:
    void eachKindOfRow_data()
    {
        QTest::addColumn<SessionRow>("row");
        QTest::addColumn<QString>("csv");
        QTest::addColumn<QString>("json");
        // 0.5 hours gives 1800 seconds, and 3.0 megabytes gives 3 × 1048576 = 3145728 bytes. The
        // JSON keys come in alphabetical order.
        QTest::newRow("a closed row")
            << SessionRow{QDate(2026, 1, 2), QTime(8, 0, 5), 0.5,       3.0,
                          QTime(8, 30, 5),   u"Home ISP"_s,  u"World"_s}
            << u"2026-01-02,2026-01-02T08:00:05,2026-01-02T08:30:05,1800,3145728,Home ISP,World"_s
            << u"{\"account\": \"Home ISP\", \"bytes\": 3145728, \"date\": \"2026-01-02\", \"end\": "
               u"\"2026-01-02T08:30:05\", \"seconds\": 1800, \"start\": \"2026-01-02T08:00:05\", \"user\": \"World\"}"_s;
        // A log-off earlier in the day than the log-on is read as the next day, so 23:59 plus 0.05
        // hours (180 seconds) ends at 2027-01-01T00:02:00.
        QTest::newRow("past midnight")
            << SessionRow{QDate(2026, 12, 31), QTime(23, 59, 0), 0.05,      0.0,
                          QTime(0, 2, 0),      u"Home"_s,        u"World"_s}
            << u"2026-12-31,2026-12-31T23:59:00,2027-01-01T00:02:00,180,0,Home,World"_s
            << u"{\"account\": \"Home\", \"bytes\": 0, \"date\": \"2026-12-31\", \"end\": "
               u"\"2027-01-01T00:02:00\", "
               u"\"seconds\": 180, \"start\": \"2026-12-31T23:59:00\", \"user\": \"World\"}"_s;
        QTest::newRow("just begun") << SessionRow{QDate(2026, 3, 4), QTime(9, 0), std::nullopt, std::nullopt,
                                                  std::nullopt,      u"Home"_s,   u"World"_s}
                                    << u"2026-03-04,2026-03-04T09:00:00,,,,Home,World"_s
                                    << u"{\"account\": \"Home\", \"bytes\": null, \"date\": \"2026-03-04\", "
                                       u"\"end\": null, \"seconds\": null, "
                                       u"\"start\": \"2026-03-04T09:00:00\", \"user\": \"World\"}"_s;
        QTest::newRow("names to quote, figures too large")
            << SessionRow{QDate(2026, 3, 4),       QTime(9, 0),    1.0, 1e300, QTime(10, 0),
                          u"Acme, \"Fast\" Net"_s, u"a\tb\\日本"_s}
            << u"2026-03-04,2026-03-04T09:00:00,2026-03-04T10:00:00,3600,%1,\"Acme, \"\"Fast\"\" Net\",a\tb\\日本"_s
                   .arg(std::numeric_limits<qint64>::max())
            << u"{\"account\": \"Acme, \\\"Fast\\\" Net\", \"bytes\": %1, \"date\": \"2026-03-04\", \"end\": "
               u"\"2026-03-04T10:00:00\", \"seconds\": 3600, \"start\": \"2026-03-04T09:00:00\", \"user\": "
               u"\"a\\u0009b\\\\日本\"}"_s.arg(std::numeric_limits<qint64>::max());
    }

    void eachKindOfRow()
    {
        QFETCH(SessionRow, row);
        QFETCH(QString, csv);
        QFETCH(QString, json);
        // The CSV row is the second line after splitting on CRLF. The JSON row is the third line
        // after splitting on newline, trimmed of its indentation.
        QCOMPARE(written(OutputFormat::Csv, row).split(u"\r\n"_s).value(1), csv);
        QCOMPARE(written(OutputFormat::Json, row).split(u'\n').value(2).trimmed(), json);
    }
};

QTEST_GUILESS_MAIN(TestLogOutput)
#include "tst_logoutput.moc"
