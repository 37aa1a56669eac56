#include "cli/DisplayWidth.h"

#include <QList>

#include <algorithm>
#include <array>
#include <utility>

namespace taviro {

namespace {

// The wide and full-width blocks of Unicode's East Asian Width property, merged into ranges.
constexpr std::array<std::pair<char32_t, char32_t>, 18> WideRanges{{
    {0x1100, 0x115F},   // Hangul Jamo initials
    {0x231A, 0x231B},   // watch, hourglass
    {0x2329, 0x232A},   // angle brackets
    {0x23E9, 0x23EC},   // media symbols
    {0x25FD, 0x25FE},   // squares
    {0x2614, 0x2615},   // umbrella, hot beverage
    {0x2E80, 0x303E},   // CJK radicals, punctuation
    {0x3041, 0x33FF},   // kana, CJK compatibility
    {0x3400, 0x4DBF},   // CJK extension A
    {0x4E00, 0x9FFF},   // CJK unified ideographs
    {0xA000, 0xA4CF},   // Yi
    {0xAC00, 0xD7A3},   // Hangul syllables
    {0xF900, 0xFAFF},   // CJK compatibility ideographs
    {0xFE10, 0xFE19},   // vertical forms
    {0xFE30, 0xFE6F},   // CJK compatibility forms, small forms
    {0xFF00, 0xFF60},   // full-width forms
    {0xFFE0, 0xFFE6},   // full-width signs
    {0x1F300, 0x3FFFD}, // pictographs, emoji, CJK extensions B and later
}};

int widthOf(char32_t code)
{
    const QChar::Category category = QChar::category(code);
    if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing ||
        category == QChar::Other_Format || code == 0x200B) {
        return 0;
    }
    const auto range = std::find_if(WideRanges.begin(), WideRanges.end(),
                                    [code](const auto& wide) { return code <= wide.second; });
    return range != WideRanges.end() && code >= range->first ? 2 : 1;
}

} // namespace

int displayWidth(const QString& text)
{
    int width = 0;
    for (const uint code : text.toUcs4()) {
        width += widthOf(char32_t(code));
    }
    return width;
}

} // namespace taviro
