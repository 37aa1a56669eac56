/*
 * Picks a series colour from a fixed table of ten, going round the table by index.
 */
#include "reports/SeriesColour.h"

#include <iterator>

namespace taviro {

QColor seriesColour(int series)
{
    static const QColor colours[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e),
                                     QColor(0x2c, 0xa0, 0x2c), QColor(0xd6, 0x27, 0x28),
                                     QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b),
                                     QColor(0xe3, 0x77, 0xc2), QColor(0x7f, 0x7f, 0x7f),
                                     QColor(0xbc, 0xbd, 0x22), QColor(0x17, 0xbe, 0xcf)};
    // A negative index counts as 0 and the index wraps, so series 12 gets the third colour.
    return colours[std::size_t(std::max(series, 0)) % std::size(colours)];
}

} // namespace taviro
