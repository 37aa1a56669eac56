#pragma once

#include <QString>

namespace taviro {

// The reversible scrambler of the user store's names and of its older passwords: each character
// becomes three decimal digits, its code plus an offset that depends only on its position (nine
// digits for a character beyond the three-digit range). The same text always gives the same
// digits, which is how a scrambled name is found again.
class ScrambleText
{
public:
    static QString encode(const QString& text);
    // The text that was encoded; empty for a text that is not three digits a character.
    static QString decode(const QString& scrambled);
};

} // namespace taviro
