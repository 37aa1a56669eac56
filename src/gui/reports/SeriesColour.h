#pragma once

#include <QColor>

namespace taviro {

// The colour of a chart's series (an account), the same in 2D and in 3D, in the legend and on the
// bars; told apart by people with the common colour-vision deficiencies as well.
QColor seriesColour(int series);

} // namespace taviro
