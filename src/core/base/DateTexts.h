#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

// Dates and times as the program shows, stores and reads them back.
//
// Texts that follow the person's regional settings ("short date", "long time", "medium date",
// "currency", weekday and month abbreviations) read QLocale(): the system locale unless
// QLocale::setDefault() has chosen another, which is how tests pin one. Every other pattern is
// fixed and comes out the same whatever the locale.
namespace taviro {

// A billing period's start. A month outside 1-12 moves one step only (any month below 1 is December
// of the year before, any above 12 January of the year after); a day past the month's end becomes its
// last day.
QDate dateFromParts(int day, int month, int year);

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

} // namespace taviro
