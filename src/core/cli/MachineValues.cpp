/*
 * Converts between the log's hours and megabytes of 1,048,576 bytes and the whole seconds and
 * bytes programs read, and parses the command line's days, data amounts and durations. Each parser
 * first checks the text's shape with an unsigned regular expression, so negative values never
 * match. It then refuses any result above 9.0e18, which stays under qint64's largest value of
 * about 9.22e18.
 */
#include "cli/MachineValues.h"

#include "base/SaturatedWhole.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace taviro {

namespace {

constexpr double BytesPerMegabyte = 1048576.0;

std::optional<double> plainNumber(const QString& text)
{
    // Digits with an optional fraction and no sign or spaces.
    static const QRegularExpression number(QStringLiteral("^\\d+(\\.\\d+)?$"));
    if (!number.match(text).hasMatch()) {
        return std::nullopt;
    }
    return text.toDouble();
}

// A duration typed on the command line, refused beyond what a count of seconds holds.
std::optional<qint64> wholeSeconds(double seconds)
{
    if (!std::isfinite(seconds) || seconds > 9.0e18) {
        return std::nullopt;
    }
    return saturatedWhole(seconds);
}

} // namespace

qint64 secondsOf(double hours)
{
    return saturatedWhole(hours * 3600.0);
}

qint64 bytesOf(double megabytes)
{
    return saturatedWhole(megabytes * BytesPerMegabyte);
}

double hoursOf(qint64 seconds)
{
    return double(seconds) / 3600.0;
}

double megabytesOf(qint64 bytes)
{
    return double(bytes) / BytesPerMegabyte;
}

std::optional<QDate> parseIsoDate(const QString& text)
{
    static const QRegularExpression isoDay(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!isoDay.match(text).hasMatch()) {
        return std::nullopt;
    }
    // The shape check comes first; fromString then gives an invalid date for a day that does not
    // exist, such as a 31st in a 30-day month.
    const QDate date = QDate::fromString(text, Qt::ISODate);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<qint64> parseDataAmount(const QString& text)
{
    static const QRegularExpression amount(
        QStringLiteral("^\\s*(\\d+(?:\\.\\d+)?)\\s*([kmgt]?)(?:i?b)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = amount.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    static const QString units = QStringLiteral("kmgt");
    const QString unit = match.captured(2).toLower();
    // "1.5G": the unit "g" is at index 2, so the power is 3 and the amount is 1.5 × 1,073,741,824
    // = 1,610,612,736 bytes. "2048B" has no unit letter, so the power is 0.
    const int power = unit.isEmpty() ? 0 : int(units.indexOf(unit)) + 1;
    const double bytes = match.captured(1).toDouble() * std::pow(1024.0, power);
    if (!std::isfinite(bytes) || bytes > 9.0e18) {
        return std::nullopt;
    }
    return qint64(std::llround(bytes));
}

std::optional<qint64> parseDuration(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (const std::optional<double> seconds = plainNumber(trimmed)) {
        return wholeSeconds(*seconds);
    }
    // Minutes and seconds fields must be 00 to 59; the first field takes any count of digits.
    static const QRegularExpression clock(QStringLiteral("^(\\d+):([0-5]\\d)(?::([0-5]\\d))?$"));
    if (const QRegularExpressionMatch match = clock.match(trimmed); match.hasMatch()) {
        // "90:00" is minutes and seconds, "1:30:00" hours, minutes and seconds.
        const double first = match.captured(1).toDouble();
        if (match.captured(3).isEmpty()) {
            // "90:00" gives 90 × 60 + 0 = 5400 seconds.
            return wholeSeconds(first * 60 + match.captured(2).toDouble());
        }
        // "1:30:00" gives 3600 + 30 × 60 + 0 = 5400 seconds.
        return wholeSeconds(first * 3600 + match.captured(2).toDouble() * 60 + match.captured(3).toDouble());
    }
    static const QRegularExpression parts(
        QStringLiteral("^(?:(\\d+(?:\\.\\d+)?)h)?(?:(\\d+(?:\\.\\d+)?)m(?:in)?)?(?:(\\d+)s)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = parts.match(trimmed);
    // Every group of the pattern is optional, so an empty text would match it; a missing group
    // reads as 0, so "1h30m" gives 3600 + 1800 = 5400.
    if (trimmed.isEmpty() || !match.hasMatch()) {
        return std::nullopt;
    }
    return wholeSeconds(match.captured(1).toDouble() * 3600 + match.captured(2).toDouble() * 60 +
                        match.captured(3).toDouble());
}

} // namespace taviro
