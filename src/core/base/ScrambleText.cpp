#include "base/ScrambleText.h"

namespace taviro {

namespace {

// Fixed once and for all: a store written with another rule could not be read.
int offsetAt(qsizetype position)
{
    return 23 + int((position * 37) % 101);
}

// Codes above this would not fit three digits at every position. Such a character is written as
// "000" (a group no character of the three-digit form gives, as every offset is above zero)
// followed by six digits, so names in any script round-trip while the rest keep their older form.
constexpr int HighestCode = 999 - 123;
const QString WideMark = QStringLiteral("000");
constexpr qsizetype WideDigits = 6;

// The value of a group of decimal digits; -1 for anything else.
int digitsValue(QStringView digits)
{
    int value = 0;
    for (const QChar digit : digits) {
        if (digit < QLatin1Char('0') || digit > QLatin1Char('9')) {
            return -1;
        }
        value = value * 10 + (digit.unicode() - u'0');
    }
    return value;
}

} // namespace

QString ScrambleText::encode(const QString& text)
{
    QString scrambled;
    scrambled.reserve(text.size() * 3);
    for (qsizetype index = 0; index < text.size(); ++index) {
        const int code = text.at(index).unicode() + offsetAt(index + 1);
        if (text.at(index).unicode() > HighestCode) {
            scrambled += WideMark + QStringLiteral("%1").arg(code, int(WideDigits), 10, QLatin1Char('0'));
        } else {
            scrambled += QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0'));
        }
    }
    return scrambled;
}

QString ScrambleText::decode(const QString& scrambled)
{
    if (scrambled.size() % 3 != 0) {
        return {};
    }
    QString text;
    text.reserve(scrambled.size() / 3);
    for (qsizetype at = 0; at < scrambled.size();) {
        const bool wide = QStringView(scrambled).mid(at, 3) == WideMark;
        const qsizetype width = wide ? WideDigits : 3;
        if (wide) {
            at += 3;
        }
        const int value =
            at + width <= scrambled.size() ? digitsValue(QStringView(scrambled).mid(at, width)) : -1;
        const int code = value - offsetAt(text.size() + 1);
        if (value < 0 || code < 0 || code > 0xffff || (wide && code <= HighestCode)) {
            return {};
        }
        text += QChar(char16_t(code));
        at += width;
    }
    return text;
}

} // namespace taviro
