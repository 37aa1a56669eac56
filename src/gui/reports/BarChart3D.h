#pragma once

#include <QList>

class Q3DBars;

namespace taviro {

struct ChartGrid;

// A grid as a Q3DBars graph: the categories across, one row of its own colour per series into the
// depth, the value axis titled with round ticks. Needs an OpenGL context (see OpenGlProbe).
class BarChart3D
{
public:
    // How much taller than its room the graph's window is made (the part below the room cut off),
    // so that the floor, where the camera always aims, sits below the middle of the view.
    static constexpr double ExtraBelowTheView = 0.23;

    static void fill(Q3DBars& bars, const ChartGrid& grid);
    // The grid's series from the front row to the back one: the smallest total in front.
    static QList<int> depthOrder(const ChartGrid& grid);
};

} // namespace taviro
