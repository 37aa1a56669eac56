#pragma once

#include <QChar>

namespace taviro {

// What the readers of numbers, dates and times take as blank and as a digit.
inline bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

inline bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace taviro
