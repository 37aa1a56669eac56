#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

// Every value format of the program, and the small helpers that read numbers and names back in.
//
// Texts that follow the person's regional settings ("short date", "long time", "medium date",
// "currency", weekday and month abbreviations) read QLocale(): the system locale unless
// QLocale::setDefault() has chosen another, which is how tests pin one. Every other pattern is
// fixed and comes out the same whatever the locale.
namespace taviro {

// --- Figures -------------------------------------------------------------------------------------

// Hours as h:mm:ss, rounded to the nearest second (halves to even): 1.5 gives "1:30:00", 25 gives
// "25:00:00". A negative amount carries one leading minus sign: "-0:01:30".
QString timeText(double hours);
// Megabytes with a unit chosen by size: "512.00 KB", "1.00 MB", "1024.00 MB", "1.00 GB", "2.00 TB".
QString dataText(double megabytes);
// Amount in the locale's currency format: "$1,234.50" under en_US.
QString currencyText(double amount);

// --- Dates and billing periods -------------------------------------------------------------------

// A billing period's start. A month outside 1-12 moves one step only (any month below 1 is December
// of the year before, any above 12 January of the year after); a day past the month's end becomes its
// last day.
QDate dateFromParts(int day, int month, int year);

// --- Names and lists -----------------------------------------------------------------------------

// Drops every "'", so a name taken in from outside can be stored, selected and compared safely.
QString stripApostrophes(const QString& text);
// Index of the first entry equal to text (exact, case-sensitive); 0 when none is, so a stored value
// that is no longer in the list selects its first entry.
int comboIndexOf(const QString& text, const QStringList& entries);
// As ComboIndexOf, but -1 when no user is equal.
int userListIndexOf(const QString& text, const QStringList& users);
int largerOf(int a, int b);
// An unset numeric setting ("0") is shown as an empty field; "00" and " 0" stay as they are.
QString zeroAsBlank(const QString& text);

// --- Numbers read and written --------------------------------------------------------------------

// The number a text begins with, read the same whatever the locale: blanks are skipped, then an
// optional sign, digits with at most one "." and an optional exponent; reading stops at the first
// other character. "12abc" gives 12, "1,5" gives 1; an empty, non-numeric or out-of-range text gives 0.
double leadingNumber(const QString& text);
// LeadingNumber rounded to the nearest integer, halves to even, held to the 16-bit range.
int wholeNumber(const QString& text);
// Nearest value with the given number of decimals, halves to even: 2.5 gives 2, 3.5 gives 4.
double roundHalfEven(double value, int decimals = 0);
// The shortest text with a "." that LeadingNumber reads back as exactly the same value: "0", "5",
// "1.5", "2.75". Only amounts far beyond any real figure (from 1e21, or below 1e-15) take an exponent.
QString numberText(double value);

// --- Locale patterns -----------------------------------------------------------------------------

// "short date": the locale's short date, always with a four-digit year so a stored date keeps its
// century ("12/14/2001" under en_US, "14.12.2001" under de_DE).
QString shortDateText(const QDate& date);
QString shortDateFormat();
// "long time": the locale's time of day with seconds and without a time zone ("8:05:03 PM" under
// en_US, "20:05:03" under de_DE).
QString longTimeText(const QTime& time);
QString longTimeFormat();
// "medium date": day, abbreviated month name and two-digit year, "14-Dec-01".
QString mediumDateText(const QDate& date);
// "DDD" and "MMM": the locale's abbreviated weekday (1 = Monday ... 7 = Sunday) and month names.
QString weekdayAbbreviation(const QDate& date);
QString weekdayAbbreviation(int dayOfWeek);
QString monthAbbreviation(const QDate& date);
QString monthAbbreviation(int month);

// Reads back a date written as text, also after the locale has changed: the locale's own forms
// first, then ISO, then en_US ("12/14/2001"), then C, then any day, month and year in digits.
// Two-digit years 00-29 are 2000-2029 and 30-99 are 1930-1999. Nothing for a text that is no date.
std::optional<QDate> parseDateText(const QString& text);
// Reads back a time of day written as text in the same way: "8:00:00 AM" and "20:05:03" read under
// any locale.
std::optional<QTime> parseTimeText(const QString& text);

// --- Fixed patterns, the same under every locale (an invalid date gives an empty text) ------------

QString monthDayYearText(const QDate& date);           // "mm/dd/yy"   12/14/01
QString dayMonthLongYearText(const QDate& date);       // "dd/mm/yyyy" 14/12/2001
QString monthYearText(const QDate& date);              // "mm/yy"      12/01
QString slashMonthYearText(const QDate& date);         // "/mm/yy"     /12/01
QString dayMonthYearUnderscoreText(const QDate& date); // "dd_mm_yy"   14_12_01
QString dayOfMonthText(const QDate& date);             // "dd"         04
QString monthNumberText(const QDate& date);            // "mm"         07
QString yearText(const QDate& date);                   // "yyyy"       2001
QString secondsText(const QTime& time);                // "ss"         05
QString twoDecimalsText(double value);                 // "0.00"       12.34
QString twoDigitText(qint64 value);                    // "00"         07, 123
QString threeDigitText(qint64 value);                  // "000"        007, 1234
QString countText(double value);                       // "#"          12; zero gives ""

} // namespace taviro
