/*
 * Checks the text helpers that format and read back figures, dates, times and names. Durations and
 * data sizes are turned into text, dates are built from loose parts, numbers are read from the
 * start of a text and rounded, and doubles are written so that they read back exactly.
 * Locale-dependent patterns are compared with fixed ones, and dates and times written under one
 * locale are parsed under another, up to a sweep over every locale Qt knows. Many functions switch
 * the default locale partway through; init resets it to en_US before each row, and cleanupTestCase
 * restores the system locale at the end.
 */
#include "base/DateTexts.h"
#include "base/FigureTexts.h"
#include "base/NameTexts.h"
#include "base/NumberTexts.h"

#include <QLocale>
#include <QTest>

#include <functional>
#include <limits>

using namespace taviro;
using namespace Qt::Literals::StringLiterals;

namespace {

const QDate SampleDate(2001, 12, 14); // a Friday
// An evening time, so 12-hour patterns must show PM and 24-hour ones show the hour as 20.
const QTime SampleTime(20, 5, 3);

using Pattern = std::function<QString()>;

} // namespace

class TestFormats : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls init before every data row, so a row that switches to de_DE never carries that
    // locale into the next one.
    void init() { QLocale::setDefault(QLocale(u"en_US"_s)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::system()); }

    // Hours are written as h:mm:ss with the hours running past 24, and fractions of a second are
    // rounded half to even.
    void timeText_data()
    {
        QTest::addColumn<double>("hours");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << u"0:00:00"_s;
        QTest::newRow("one and a half hours") << 1.5 << u"1:30:00"_s;
        QTest::newRow("half an hour") << 0.5 << u"0:30:00"_s;
        QTest::newRow("past a day") << 25.0 << u"25:00:00"_s;
        QTest::newRow("hundred hours") << 100.0 << u"100:00:00"_s;
        // 0.0001 hours is 0.36 seconds, which rounds down to zero.
        QTest::newRow("0.36 seconds") << 0.0001 << u"0:00:00"_s;
        // Exactly half a second rounds to the even 0, while 1.5 seconds rounds to the even 2 in
        // the next row.
        QTest::newRow("half a second to even") << 0.5 / 3600 << u"0:00:00"_s;
        QTest::newRow("one and a half seconds to even") << 1.5 / 3600 << u"0:00:02"_s;
        // The sign is written once in front of the whole text: -90 seconds becomes -0:01:30.
        QTest::newRow("negative") << -90.0 / 3600 << u"-0:01:30"_s;
        // One million hours is 3.6e9 seconds, which is more than the 2,147,483,647 a signed 32-bit
        // count can hold.
        QTest::newRow("beyond 32 bits of seconds") << 1e6 << u"1000000:00:00"_s;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << u"0:00:00"_s;
    }
    void timeText()
    {
        QFETCH(double, hours);
        QTEST(taviro::timeText(hours), "text");
    }

    // The unit changes only when a value passes 1024 of the current one. Below 1 MB the value is
    // shown in KB, for example 0.5 × 1024 = 512.00 KB, and exactly 1024 stays in the smaller unit.
    void dataText_data()
    {
        QTest::addColumn<double>("megabytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << u"0.00 KB"_s;
        QTest::newRow("half a megabyte") << 0.5 << u"512.00 KB"_s;
        QTest::newRow("one kilobyte") << 0.0009765625 << u"1.00 KB"_s;
        QTest::newRow("exactly one megabyte") << 1.0 << u"1.00 MB"_s;
        QTest::newRow("megabytes") << 12.34 << u"12.34 MB"_s;
        QTest::newRow("exactly 1024 MB") << 1024.0 << u"1024.00 MB"_s;
        // 1024.004 / 1024 ≈ 1.0000039, which rounds to 1.00 GB.
        QTest::newRow("just above 1024 MB") << 1024.004 << u"1.00 GB"_s;
        QTest::newRow("exactly 1024 GB") << 1048576.0 << u"1024.00 GB"_s;
        // 2 × 1048576 MB is 2 × 1024 × 1024 GB, which becomes 2.00 TB.
        QTest::newRow("terabytes") << 2.0 * 1048576 << u"2.00 TB"_s;
        QTest::newRow("negative") << -0.5 << u"-512.00 KB"_s;
    }
    void dataText()
    {
        QFETCH(double, megabytes);
        QTEST(taviro::dataText(megabytes), "text");
        // The same text is expected under de_DE, so the decimal point and unit do not follow the
        // locale.
        QLocale::setDefault(QLocale(u"de_DE"_s));
        QTEST(taviro::dataText(megabytes), "text");
    }

    // A day past the end of its month is clamped to the month's last day, with the full leap-year
    // rule (1900 has no 29 February, 2000 and 2004 do). A month outside 1 to 12 moves the date by
    // exactly one year: any month below 1 becomes December of the year before, any month above 12
    // becomes January of the year after.
    void dateFromParts_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("year");
        QTest::addColumn<QDate>("date");
        QTest::newRow("plain") << 14 << 12 << 2001 << QDate(2001, 12, 14);
        QTest::newRow("31 in February") << 31 << 2 << 2001 << QDate(2001, 2, 28);
        QTest::newRow("31 in a leap February") << 31 << 2 << 2000 << QDate(2000, 2, 29);
        QTest::newRow("30 in February 2004") << 30 << 2 << 2004 << QDate(2004, 2, 29);
        QTest::newRow("30 in February 1900") << 30 << 2 << 1900 << QDate(1900, 2, 28);
        QTest::newRow("31 in April") << 31 << 4 << 2001 << QDate(2001, 4, 30);
        QTest::newRow("month 0") << 15 << 0 << 2001 << QDate(2000, 12, 15);
        QTest::newRow("month 13") << 1 << 13 << 2001 << QDate(2002, 1, 1);
        QTest::newRow("month -5 is one step") << 31 << -5 << 2001 << QDate(2000, 12, 31);
        QTest::newRow("month 20 is one step") << 31 << 20 << 2001 << QDate(2002, 1, 31);
    }
    void dateFromParts()
    {
        QFETCH(int, day);
        QFETCH(int, month);
        QFETCH(int, year);
        QTEST(taviro::dateFromParts(day, month, year), "date");
    }

    // Only the number at the start of the text is read: blanks before and inside it are skipped, a
    // comma or a second point ends it, and an exponent counts only if it has digits. Nothing
    // readable gives 0.
    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::newRow("empty") << QString() << 0.0;
        QTest::newRow("not a number") << u"abc"_s << 0.0;
        QTest::newRow("decimal") << u"2.5"_s << 2.5;
        QTest::newRow("trailing letters") << u"12abc"_s << 12.0;
        QTest::newRow("comma ends it") << u"1,5"_s << 1.0;
        QTest::newRow("blanks and sign") << u"  -3.25x"_s << -3.25;
        QTest::newRow("plus sign") << u"+4"_s << 4.0;
        QTest::newRow("blanks inside") << u"1 000"_s << 1000.0;
        QTest::newRow("second point ends it") << u"1.2.3"_s << 1.2;
        QTest::newRow("point first") << u".5"_s << 0.5;
        QTest::newRow("sign alone") << u"-"_s << 0.0;
        QTest::newRow("exponent") << u"1.5E-2"_s << 0.015;
        QTest::newRow("exponent with plus") << u"1e+3"_s << 1000.0;
        QTest::newRow("exponent without digits") << u"7e"_s << 7.0;
        // Infinite, not 0, so that a range check refuses it instead of taking it for nothing.
        QTest::newRow("too large") << u"1e999"_s << std::numeric_limits<double>::infinity();
        QTest::newRow("too large, negative") << u"-1e400"_s << -std::numeric_limits<double>::infinity();
        QTest::newRow("too small") << u"1e-999"_s << 0.0;
        // Digits from other scripts are not read as numbers.
        QTest::newRow("other script digits") << u"\u0661\u0662"_s << 0.0;
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QTEST(taviro::leadingNumber(text), "number");
        // Repeated under de_DE with the same result, so the comma never becomes the decimal sign.
        QLocale::setDefault(QLocale(u"de_DE"_s));
        QTEST(taviro::leadingNumber(text), "number");
    }

    // Texts are rounded half to even and then clamped to the signed 16-bit range -32768 to 32767.
    void wholeNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::newRow("whole") << u"7"_s << 7;
        QTest::newRow("below a half") << u"1.49"_s << 1;
        // 2.5 goes down to 2 and 3.5 up to 4, because both round to the even neighbour.
        QTest::newRow("half to even, down") << u"2.5"_s << 2;
        QTest::newRow("half to even, up") << u"3.5"_s << 4;
        QTest::newRow("negative half") << u"-2.5"_s << -2;
        QTest::newRow("above 16 bits") << u"40000"_s << 32767;
        QTest::newRow("below 16 bits") << u"-40000"_s << -32768;
        QTest::newRow("not a number") << u"abc"_s << 0;
    }
    void wholeNumber()
    {
        QFETCH(QString, text);
        QTEST(taviro::wholeNumber(text), "number");
    }

    // The text is the shortest one that reads back to the same double, with no thousands
    // separators and no sign on zero; very small and very large values use the exponent form.
    void numberText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << u"0"_s;
        QTest::newRow("negative zero") << -0.0 << u"0"_s;
        QTest::newRow("whole") << 5.0 << u"5"_s;
        QTest::newRow("half") << 1.5 << u"1.5"_s;
        QTest::newRow("two decimals") << 2.75 << u"2.75"_s;
        QTest::newRow("negative") << -0.125 << u"-0.125"_s;
        // 0.1 + 0.2 is not exactly 0.3 as a double, so all seventeen digits are needed to read
        // back the same value.
        QTest::newRow("binary noise kept") << 0.1 + 0.2 << u"0.30000000000000004"_s;
        QTest::newRow("thousands") << 1234567.5 << u"1234567.5"_s;
        // 1 / 1048576 is 2^-20, whose exact decimal has twenty places, and it is written out in
        // full rather than with an exponent.
        QTest::newRow("one byte in megabytes") << 1.0 / 1048576 << u"0.00000095367431640625"_s;
        QTest::newRow("tiny") << 1e-300 << u"1e-300"_s;
        QTest::newRow("huge") << 1e300 << u"1e+300"_s;
    }
    // Under a locale with a decimal comma too: settings written there must still read back.
    void numberText()
    {
        QFETCH(double, value);
        // The expected texts are the same under de_DE, so numbers written under a decimal-comma
        // locale still use a point.
        QLocale::setDefault(QLocale(u"de_DE"_s));
        QTEST(taviro::numberText(value), "text");
        // The round trip through leadingNumber must give the exact same double, not just a close
        // one.
        QCOMPARE(taviro::leadingNumber(taviro::numberText(value)), value);
    }

    // comboIndexOf matches letter case exactly, returns the first of two equal entries and falls
    // back to 0 when nothing matches. userListIndexOf also matches case exactly but gives -1 for
    // no match or an empty list.
    void listsAndNames()
    {
        const QStringList entries{u"(none)"_s, u"Peak"_s, u"Off Peak"_s, u"Peak"_s};
        QCOMPARE(comboIndexOf(u"Peak"_s, entries), 1);
        QCOMPARE(comboIndexOf(u"peak"_s, entries), 0);
        QCOMPARE(comboIndexOf(u"Gone"_s, entries), 0);
        QCOMPARE(userListIndexOf(u"Off Peak"_s, entries), 2);
        QCOMPARE(userListIndexOf(u"off peak"_s, entries), -1);
        QCOMPARE(userListIndexOf(u"Peak"_s, {}), -1);

        QCOMPARE(stripApostrophes(u"Bob's ISP"_s), u"Bobs ISP"_s);
        // Every apostrophe goes, wherever it stands: "''a'b'" keeps only a and b.
        QCOMPARE(stripApostrophes(u"''a'b'"_s), u"ab"_s);
        QCOMPARE(stripApostrophes(u"Plain ISP"_s), u"Plain ISP"_s);

        QCOMPARE(zeroAsBlank(u"0"_s), QString());
        // Only the exact text "0" becomes blank; "00", " 0", "0.0" and an empty text come back
        // unchanged.
        for (const QString& kept : {u"00"_s, u" 0"_s, u"0.0"_s, u"5"_s, QString()}) {
            QCOMPARE(zeroAsBlank(kept), kept);
        }

        QCOMPARE(largerOf(3, 2), 3);
        QCOMPARE(largerOf(-4, 2), 2);
    }

    // Each row holds a locale and a function that produces the text, and patterns() calls that
    // function after setting the locale, so the locale is in force when the text is built. The row
    // helper names each row after its locale and pattern.
    void patterns_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<Pattern>("apply");
        QTest::addColumn<QString>("text");
        const auto row = [](const QString& locale, const char* pattern, const QString& text,
                            const Pattern& apply) {
            QTest::addRow("%s %s", qPrintable(locale), pattern) << locale << apply << text;
        };
        const QString us = u"en_US"_s;
        const QString german = u"de_DE"_s;
        row(us, "short date", u"12/14/2001"_s, [] { return shortDateText(SampleDate); });
        // The US long time keeps the seconds and uses 12-hour time with AM or PM.
        row(us, "long time", u"8:05:03 PM"_s, [] { return longTimeText(SampleTime); });
        row(us, "long time, morning", u"8:00:00 AM"_s, [] { return longTimeText(QTime(8, 0)); });
        row(us, "medium date", u"14-Dec-01"_s, [] { return mediumDateText(SampleDate); });
        row(us, "currency", u"$1,234.50"_s, [] { return currencyText(1234.5); });
        row(us, "DDD", u"Fri"_s, [] { return weekdayAbbreviation(SampleDate); });
        // Day number 7 is expected to be Sunday.
        row(us, "DDD of 7", u"Sun"_s, [] { return weekdayAbbreviation(7); });
        row(us, "MMM", u"Dec"_s, [] { return monthAbbreviation(SampleDate); });
        row(german, "short date", u"14.12.2001"_s, [] { return shortDateText(SampleDate); });
        row(german, "long time", u"20:05:03"_s, [] { return longTimeText(SampleTime); });
        // German currency puts the symbol after the amount, separated by a no-break space, and
        // uses a point for thousands and a comma for decimals.
        row(german, "currency", u"1.234,50\u00A0€"_s, [] { return currencyText(1234.5); });
        // The fixed patterns come out the same whatever the locale.
        const QDate january(2024, 1, 5);
        for (const QString& locale : {us, german}) {
            row(locale, "mm/dd/yy", u"12/14/01"_s, [] { return monthDayYearText(SampleDate); });
            row(locale, "dd/mm/yyyy", u"14/12/2001"_s, [] { return dayMonthLongYearText(SampleDate); });
            row(locale, "mm/yy", u"12/01"_s, [] { return monthYearText(SampleDate); });
            row(locale, "/mm/yy", u"/12/01"_s, [] { return slashMonthYearText(SampleDate); });
            // These lambdas copy january, because they run in patterns() after this function has
            // returned; the others only use namespace constants.
            row(locale, "dd_mm_yy", u"05_01_24"_s, [=] { return dayMonthYearUnderscoreText(january); });
            row(locale, "dd", u"05"_s, [=] { return dayOfMonthText(january); });
            row(locale, "mm", u"01"_s, [=] { return monthNumberText(january); });
            row(locale, "yyyy", u"2024"_s, [=] { return yearText(january); });
            row(locale, "ss", u"03"_s, [] { return secondsText(SampleTime); });
            // The expected text for 12.345 is 12.35.
            row(locale, "0.00", u"12.35"_s, [] { return twoDecimalsText(12.345); });
            // -0.001 rounds to zero and is written without a minus sign.
            row(locale, "0.00 of a tiny loss", u"0.00"_s, [] { return twoDecimalsText(-0.001); });
            row(locale, "00", u"07"_s, [] { return twoDigitText(7); });
            // Padding only fills up: a value with more digits than the pattern keeps all of them.
            row(locale, "00 of three digits", u"123"_s, [] { return twoDigitText(123); });
            row(locale, "000", u"007"_s, [] { return threeDigitText(7); });
            row(locale, "000 of four digits", u"1234"_s, [] { return threeDigitText(1234); });
            row(locale, "#", u"12"_s, [] { return countText(12); });
            // A zero count and an invalid date both give an empty text.
            row(locale, "# of zero", QString(), [] { return countText(0); });
            row(locale, "mm/dd/yy of no date", QString(), [] { return monthDayYearText(QDate()); });
        }
    }
    void patterns()
    {
        QFETCH(QString, locale);
        QFETCH(Pattern, apply);
        QLocale::setDefault(QLocale(locale));
        QTEST(apply(), "text");
    }

    // Dates are accepted in the current locale's short form, in another locale's short form, in
    // ISO form and in the medium form. A two-digit year from 00 to 29 means 2000 to 2029, and from
    // 30 to 99 it means 1930 to 1999. Text that is not a full valid date gives no date.
    void parseDateText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date"); // invalid: no date
        QTest::newRow("en_US own") << u"en_US"_s << u"12/14/2001"_s << SampleDate;
        QTest::newRow("en_US under de_DE") << u"de_DE"_s << u"12/14/2001"_s << SampleDate;
        QTest::newRow("de_DE own") << u"de_DE"_s << u"14.12.2001"_s << SampleDate;
        QTest::newRow("de_DE under en_US") << u"en_US"_s << u"14.12.2001"_s << SampleDate;
        QTest::newRow("stored default under de_DE") << u"de_DE"_s << u"01/01/1990"_s << QDate(1990, 1, 1);
        QTest::newRow("ISO") << u"en_US"_s << u"2001-12-14"_s << SampleDate;
        QTest::newRow("medium date under de_DE") << u"de_DE"_s << u"14-Dec-01"_s << SampleDate;
        QTest::newRow("year 29 is 2029") << u"en_US"_s << u"1/1/29"_s << QDate(2029, 1, 1);
        // 30 is the first two-digit year taken as 1900s: 1/1/30 is 1930, one year after 2029.
        QTest::newRow("year 30 is 1930") << u"en_US"_s << u"1/1/30"_s << QDate(1930, 1, 1);
        QTest::newRow("two-digit year, own locale") << u"de_DE"_s << u"14.12.29"_s << QDate(2029, 12, 14);
        // 00 becomes 2000, a leap year, so 29 February exists.
        QTest::newRow("29 February 2000") << u"en_US"_s << u"2/29/00"_s << QDate(2000, 2, 29);
        QTest::newRow("year first, other script") << u"en_US"_s << u"2001年12月14日"_s << SampleDate;
        QTest::newRow("blanks around") << u"en_US"_s << u" 12/14/2001 "_s << SampleDate;
        QTest::newRow("empty") << u"en_US"_s << QString() << QDate();
        QTest::newRow("garbage") << u"de_DE"_s << u"abc"_s << QDate();
        QTest::newRow("no such day") << u"en_US"_s << u"13/45/2001"_s << QDate();
        QTest::newRow("a time") << u"en_US"_s << u"20:05:03"_s << QDate();
        QTest::newRow("two numbers") << u"en_US"_s << u"1/2"_s << QDate();
    }
    void parseDateText()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QDate, date);
        QLocale::setDefault(QLocale(locale));
        // value_or turns "no date" into an invalid QDate, so one comparison covers both results.
        QCOMPARE(taviro::parseDateText(text).value_or(QDate()), date);
    }

    // A 12-hour text with AM or PM is read under de_DE as well as en_US, 12:00:00 AM is midnight,
    // and the seconds may be missing. Hour 25, minute 61 and text that is not a time give no time.
    void parseTimeText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("time"); // invalid: no time
        for (const QString& locale : {u"en_US"_s, u"de_DE"_s}) {
            QTest::addRow("stored default, %s", qPrintable(locale))
                << locale << u"8:00:00 AM"_s << QTime(8, 0);
            QTest::addRow("evening, %s", qPrintable(locale)) << locale << u"6:00:00 PM"_s << QTime(18, 0);
            QTest::addRow("midnight, %s", qPrintable(locale)) << locale << u"12:00:00 AM"_s << QTime(0, 0);
            QTest::addRow("24 hours, %s", qPrintable(locale)) << locale << u"20:05:03"_s << SampleTime;
        }
        QTest::newRow("no seconds") << u"en_US"_s << u"8:05 PM"_s << QTime(20, 5);
        // A narrow no-break space before PM is accepted as well as a plain blank.
        QTest::newRow("narrow space") << u"de_DE"_s << u"8:05:03\u202FPM"_s << SampleTime;
        QTest::newRow("other script") << u"en_US"_s << u"20時05分03秒"_s << SampleTime;
        // A text with the day-half marker in front of the hour is also read.
        QTest::newRow("other marker") << u"de_DE"_s << u"오후 8시 5분 3초"_s << SampleTime;
        QTest::newRow("empty") << u"en_US"_s << QString() << QTime();
        QTest::newRow("garbage") << u"de_DE"_s << u"abc"_s << QTime();
        QTest::newRow("hour 25") << u"en_US"_s << u"25:00:00"_s << QTime();
        QTest::newRow("minute 61") << u"de_DE"_s << u"8:61:00 AM"_s << QTime();
    }
    void parseTimeText()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QTime, time);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(taviro::parseTimeText(text).value_or(QTime()), time);
    }

    // A date or time written under one locale reads back under another.
    void readsBackAfterLocaleChange_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("reader");
        const QStringList pairs{u"en_US de_DE"_s, u"de_DE en_US"_s, u"en_GB en_US"_s, u"fr_FR de_DE"_s,
                                u"ja_JP en_US"_s, u"ko_KR de_DE"_s, u"ar_EG en_US"_s, u"hu_HU en_GB"_s};
        for (const QString& pair : pairs) {
            const QStringList names = pair.split(u' ');
            QTest::addRow("%s to %s", qPrintable(names[0]), qPrintable(names[1])) << names[0] << names[1];
        }
    }
    void readsBackAfterLocaleChange()
    {
        QFETCH(QString, writer);
        QFETCH(QString, reader);
        // The date and time are written under the first locale and parsed after the default has
        // been switched to the second.
        QLocale::setDefault(QLocale(writer));
        const QString dateText = shortDateText(SampleDate);
        const QString timeText = longTimeText(SampleTime);
        QLocale::setDefault(QLocale(reader));
        QCOMPARE(taviro::parseDateText(dateText).value_or(QDate()), SampleDate);
        QCOMPARE(taviro::parseTimeText(timeText).value_or(QTime()), SampleTime);
    }

    // Every locale's "long time" shows seconds and no zone, its "short date" keeps the century, and
    // both read back in that locale.
    void everyLocaleReadsItsOwnTexts()
    {
        const QDate lateDate(2031, 2, 28);
        const QTime morning(8, 0, 59);
        const auto locales =
            QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
        for (const QLocale& locale : locales) {
            QLocale::setDefault(locale);
            const QByteArray name = locale.name().toUtf8();
            // In a Qt format "t" is the time zone, which a long time must not contain.
            QVERIFY2(!longTimeFormat().contains(u't'), name);
            // 8:00:59 and 8:00:58 differ only in their seconds, so equal texts would mean the
            // seconds were dropped.
            QVERIFY2(longTimeText(morning) != longTimeText(morning.addSecs(-1)), name);
            QVERIFY2(taviro::parseTimeText(longTimeText(SampleTime)) == SampleTime, name);
            QVERIFY2(taviro::parseTimeText(longTimeText(morning)) == morning, name);
            // Read as a two-digit year, 31 would become 1931 under the rule tested above, so 2031
            // only reads back if the short date keeps all four digits of the year.
            QVERIFY2(taviro::parseDateText(shortDateText(lateDate)) == lateDate, name);
        }
    }
};

QTEST_GUILESS_MAIN(TestFormats)
#include "tst_formats.moc"
