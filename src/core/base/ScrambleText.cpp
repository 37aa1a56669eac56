#include "base/ScrambleText.h"

namespace taviro {

namespace {

// Fixed once and for all: a store written with another rule could not be read.
int offsetAt(qsizetype position)
{
    return 23 + int((position * 37) % 101);
}

// Codes above this would not fit three digits at every position; like a character outside the
// code page, such a character is written as a question mark.
constexpr int HighestCode = 999 - 123;

} // namespace

QString ScrambleText::encode(const QString& text)
{
    QString scrambled;
    scrambled.reserve(text.size() * 3);
    for (qsizetype index = 0; index < text.size(); ++index) {
        int code = text.at(index).unicode();
        if (code > HighestCode) {
            code = u'?';
        }
        scrambled += QStringLiteral("%1").arg(code + offsetAt(index + 1), 3, 10, QLatin1Char('0'));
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
    for (qsizetype group = 0; group < scrambled.size() / 3; ++group) {
        bool ok = false;
        const int value = QStringView(scrambled).mid(group * 3, 3).toInt(&ok);
        const int code = value - offsetAt(group + 1);
        if (!ok || code < 0) {
            return {};
        }
        text += QChar(char16_t(code));
    }
    return text;
}

} // namespace taviro
