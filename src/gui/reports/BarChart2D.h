#pragma once

class QChart;

namespace taviro {

struct ChartGrid;

// A grid as a Qt Charts bar chart: one bar set per series, stacked when the grid says so, the
// categories along the bottom (turned on their side when they would not fit plotWidth pixels level)
// and the legend under the chart where the grid wants one. Every name shows as it is written.
class BarChart2D
{
public:
    static QChart* create(const ChartGrid& grid, double plotWidth);
};

} // namespace taviro
