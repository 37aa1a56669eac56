#pragma once

#include <QString>

namespace taviro {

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

// Fixed patterns, the same under every locale.
QString twoDecimalsText(double value); // "0.00"       12.34
QString twoDigitText(qint64 value);    // "00"         07, 123
QString threeDigitText(qint64 value);  // "000"        007, 1234
QString countText(double value);       // "#"          12; zero gives ""

} // namespace taviro
