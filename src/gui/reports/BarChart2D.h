#pragma once

class QChart;

namespace taviro {

struct ChartGrid;

// A grid as a Qt Charts bar chart: one bar set per series, stacked when the grid says so, the
// categories along the bottom and the legend where the grid wants one.
class BarChart2D
{
public:
    static QChart* create(const ChartGrid& grid);
};

} // namespace taviro
