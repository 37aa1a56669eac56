/*
 * Reads and writes numbers without regard to the locale. leadingNumber copies the leading numeric
 * characters into an ASCII string and parses it with std::from_chars, which never consults the
 * locale. The writers format through QString::number, which always uses ASCII digits and "."
 * whatever the locale. They share roundHalfEven for rounding and paddedNumber for zero padding.
 */
#include "base/NumberTexts.h"

#include "base/TextScan.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace taviro {

namespace {

// The magnitude is padded rather than the signed value, so the minus stays in front of the zeros:
// -7 at width 2 gives "-07".
QString paddedNumber(qint64 value, int width)
{
    const QString digits = QString::number(value < 0 ? -value : value).rightJustified(width, u'0');
    return value < 0 ? QString(u'-' + digits) : digits;
}

} // namespace

double leadingNumber(const QString& text)
{
    std::string number;
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && isBlank(text.at(i))) {
            ++i;
        }
    };
    const auto readDigits = [&] {
        bool any = false;
        // Blanks are skipped before and between digits, so "1 234" reads as 1234 and "- 5" as -5.
        for (skipBlanks(); i < text.size() && isAsciiDigit(text.at(i)); skipBlanks()) {
            number += char(text.at(i++).unicode());
            any = true;
        }
        return any;
    };

    skipBlanks();
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) {
        if (text.at(i) == u'-') {
            number += '-';
        }
        ++i;
    }
    bool hasDigits = readDigits();
    if (i < text.size() && text.at(i) == u'.') {
        number += '.';
        ++i;
        hasDigits = readDigits() || hasDigits;
    }
    // A sign or "." with no digit gives 0 before any exponent is looked at.
    if (!hasDigits) {
        return 0.0;
    }
    if (i < text.size() && (text.at(i) == u'e' || text.at(i) == u'E')) {
        const std::string mantissa = number;
        const qsizetype exponentStart = i;
        number += 'e';
        ++i;
        skipBlanks();
        if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) {
            number += char(text.at(i++).unicode());
        }
        // An "e" without digits after it is not part of the number, so "3e" and "3e+" both read as
        // 3.
        if (!readDigits()) {
            number = mantissa;
            i = exponentStart;
        }
    }

    double value = 0.0;
    // Only "-" is ever written into the string, because from_chars does not accept a leading "+".
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too large for a double reads as infinite, so a range check refuses it; too small is 0.
        const std::size_t exponent = number.find('e');
        // When an "e" is kept, a sign or digit always follows it, so exponent + 1 is in range.
        const bool tooLarge = exponent == std::string::npos || number.at(exponent + 1) != '-';
        return tooLarge ? std::copysign(std::numeric_limits<double>::infinity(),
                                        number.front() == '-' ? -1.0 : 1.0)
                        : 0.0;
    }
    // Any other parse error gives 0.
    return error == std::errc() ? value : 0.0;
}

int wholeNumber(const QString& text)
{
    // Values beyond the 16-bit range are clamped: 40000.4 gives 32767, and an infinite reading
    // does too.
    return int(std::clamp(roundHalfEven(leadingNumber(text)), -32768.0, 32767.0));
}

double roundHalfEven(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    const double rounded =
        std::abs(scaled - std::trunc(scaled)) == 0.5 ? 2.0 * std::round(scaled / 2.0) : std::round(scaled);
    return decimals == 0 ? rounded : rounded / scale;
}

QString numberText(double value)
{
    // NaN, infinities and -0.0 all show as "0".
    if (!std::isfinite(value) || value == 0.0) {
        return u"0"_s;
    }
    const double magnitude = std::abs(value);
    const char form = magnitude >= 1e21 || magnitude < 1e-15 ? 'e' : 'f';
    // FloatingPointShortest writes the fewest digits that read back as the same double.
    return QString::number(value, form, QLocale::FloatingPointShortest);
}

QString twoDecimalsText(double value)
{
    if (!std::isfinite(value)) {
        return u"0.00"_s;
    }
    const QString text = QString::number(value, 'f', 2);
    // A small negative amount rounds to zero and must not show as "-0.00".
    return text == u"-0.00"_s ? u"0.00"_s : text;
}

QString twoDigitText(qint64 value)
{
    return paddedNumber(value, 2);
}

QString threeDigitText(qint64 value)
{
    return paddedNumber(value, 3);
}

QString countText(double value)
{
    const double rounded = roundHalfEven(value);
    // Values that round to zero, such as 0.4 or -0.5, give an empty text, while 2.5 gives "2".
    if (!std::isfinite(rounded) || rounded == 0.0) {
        return {};
    }
    return QString::number(rounded, 'f', 0);
}

} // namespace taviro
