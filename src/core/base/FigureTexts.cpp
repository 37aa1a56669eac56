/*
 * Turns hours, megabytes and money into display text. Time and data use roundHalfEven and the
 * two-decimal and two-digit helpers from NumberTexts. Currency follows the current default locale.
 * Data units step by 1024 at each size.
 */
#include "base/FigureTexts.h"
#include "base/NumberTexts.h"

#include "base/NumberTexts.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace taviro {

namespace {

constexpr double MegabytesPerTerabyte = 1024.0 * 1024.0;
constexpr double MegabytesPerGigabyte = 1024.0;
// Well inside what a qint64 holds; nobody is online for a quarter of a million years.
constexpr double LongestSeconds = 9.0e15;

} // namespace

QString timeText(double hours)
{
    const double rounded = roundHalfEven(hours * 3600.0);
    // NaN counts as zero seconds, and the clamp keeps infinities and huge values inside the qint64
    // range before the conversion.
    const qint64 seconds =
        std::isnan(rounded) ? 0 : qint64(std::clamp(rounded, -LongestSeconds, LongestSeconds));
    // Working on the magnitude puts the minus sign once in front: -0.025 hours is -90 seconds,
    // which gives "-0:01:30".
    const qint64 magnitude = seconds < 0 ? -seconds : seconds;
    const QString text = QString::number(magnitude / 3600) + u':' + twoDigitText(magnitude % 3600 / 60) +
                         u':' + twoDigitText(magnitude % 60);
    return seconds < 0 ? QString(u'-' + text) : text;
}

QString dataText(double megabytes)
{
    // The thresholds are strict, so exactly 1024 MB stays "1024.00 MB". Anything below 1 MB,
    // including zero and negatives, is shown in KB: 0.5 gives "512.00 KB".
    if (megabytes > MegabytesPerTerabyte) {
        return twoDecimalsText(megabytes / MegabytesPerTerabyte) + u" TB"_s;
    }
    if (megabytes > MegabytesPerGigabyte) {
        return twoDecimalsText(megabytes / MegabytesPerGigabyte) + u" GB"_s;
    }
    if (megabytes >= 1.0) {
        return twoDecimalsText(megabytes) + u" MB"_s;
    }
    return twoDecimalsText(megabytes * 1024.0) + u" KB"_s;
}

QString currencyText(double amount)
{
    return QLocale().toCurrencyString(amount);
}

} // namespace taviro
