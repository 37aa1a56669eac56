/*
 * Checks the parsers for values a script passes on the command line: data amounts, durations and
 * ISO dates, plus the conversions from the log's hours and megabytes. Each data row pairs an input
 * with its result. A result of -1, or an invalid QDate, stands for a refusal through value_or;
 * this works because every accepted amount or duration is zero or more. Malformed, negative,
 * overflowing and empty inputs must come back empty, never as a partial reading.
 */
#include "cli/MachineValues.h"

#include <QTest>

using namespace taviro;
using namespace Qt::StringLiterals;

// The values a script hands the command line: a malformed one must be refused, never misread.
class TestMachineValues : public QObject
{
    Q_OBJECT

private slots:
    void readsAmountsOfData_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("bytes"); // -1: refused
        QTest::newRow("bytes") << u"2048"_s << qint64(2048);
        QTest::newRow("500MB") << u"500MB"_s << qint64(500) * 1048576;
        QTest::newRow("lower case, blank") << u"500 mb"_s << qint64(500) * 1048576;
        // Units are binary multiples, so 1.5G is 1.5 × 1073741824 = 1610612736 bytes. Case, and a
        // blank before the unit, make no difference.
        QTest::newRow("1.5G") << u"1.5G"_s << qint64(1610612736);
        QTest::newRow("GiB") << u"2GiB"_s << qint64(2) * 1073741824;
        QTest::newRow("K") << u"800K"_s << qint64(800) * 1024;
        QTest::newRow("B") << u"12B"_s << qint64(12);
        QTest::newRow("negative") << u"-5MB"_s << qint64(-1);
        QTest::newRow("no number") << u"MB"_s << qint64(-1);
        QTest::newRow("words") << u"lots"_s << qint64(-1);
        QTest::newRow("unknown unit") << u"5PB"_s << qint64(-1);
        QTest::newRow("comma") << u"1,5GB"_s << qint64(-1);
        // 99999999999 terabytes exceeds the 64-bit range, so the text is refused rather than
        // wrapped.
        QTest::newRow("beyond 64 bits") << u"99999999999TB"_s << qint64(-1);
        QTest::newRow("empty") << QString() << qint64(-1);
    }
    void readsAmountsOfData()
    {
        QFETCH(QString, text);
        QFETCH(qint64, bytes);
        QCOMPARE(parseDataAmount(text).value_or(-1), bytes);
    }

    void readsDurations_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("seconds"); // -1: refused
        QTest::newRow("2h") << u"2h"_s << qint64(7200);
        QTest::newRow("90m") << u"90m"_s << qint64(5400);
        QTest::newRow("90min") << u"90min"_s << qint64(5400);
        QTest::newRow("1h30m") << u"1h30m"_s << qint64(5400);
        QTest::newRow("1.5h") << u"1.5h"_s << qint64(5400);
        QTest::newRow("45s") << u"45s"_s << qint64(45);
        // Three colon-separated fields read as hours, minutes and seconds. Two fields read as
        // minutes and seconds, so 90:30 is 90 × 60 + 30 = 5430. A minutes field of 60 in the
        // three-field form is refused.
        QTest::newRow("h:mm:ss") << u"1:30:00"_s << qint64(5400);
        QTest::newRow("mm:ss") << u"90:30"_s << qint64(5430);
        QTest::newRow("seconds") << u"5400"_s << qint64(5400);
        QTest::newRow("negative") << u"-2h"_s << qint64(-1);
        QTest::newRow("sixty minutes in a clock") << u"1:60:00"_s << qint64(-1);
        // Units must come largest first, so 1h30m is accepted and 30m1h is not.
        QTest::newRow("wrong order") << u"30m1h"_s << qint64(-1);
        QTest::newRow("words") << u"two hours"_s << qint64(-1);
        QTest::newRow("empty") << QString() << qint64(-1);
    }
    void readsDurations()
    {
        QFETCH(QString, text);
        QFETCH(qint64, seconds);
        QCOMPARE(parseDuration(text).value_or(-1), seconds);
    }

    void readsIsoDaysOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("ISO") << u"2026-12-01"_s << QDate(2026, 12, 1);
        QTest::newRow("leap day") << u"2024-02-29"_s << QDate(2024, 2, 29);
        QTest::newRow("no leap day") << u"2026-02-29"_s << QDate();
        QTest::newRow("month 13") << u"2026-13-01"_s << QDate();
        QTest::newRow("locale form") << u"12/01/2026"_s << QDate();
        // Only the bare yyyy-MM-dd form with two-digit month and day is accepted. A trailing time,
        // a locale form or single digits are refused.
        QTest::newRow("with a time") << u"2026-12-01T10:00:00"_s << QDate();
        QTest::newRow("short") << u"2026-1-1"_s << QDate();
        QTest::newRow("empty") << QString() << QDate();
    }
    void readsIsoDaysOnly()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QCOMPARE(parseIsoDate(text).value_or(QDate()), date);
    }

    void convertsTheLogsUnits()
    {
        QCOMPARE(secondsOf(1.5), qint64(5400));
        // 1/3600 × 0.6 hours is 0.6 seconds, and the result of 1 shows that secondsOf rounds to
        // the nearest second rather than truncating. bytesOf(1.5) is 1.5 × 1048576.
        QCOMPARE(secondsOf(1.0 / 3600 * 0.6), qint64(1));
        QCOMPARE(bytesOf(1.5), qint64(1572864));
        QCOMPARE(bytesOf(0), qint64(0));
    }
};

QTEST_GUILESS_MAIN(TestMachineValues)
#include "tst_machinevalues.moc"
