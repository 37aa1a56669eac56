#pragma once

class Q3DBars;

namespace taviro {

struct ChartGrid;

// A grid as a Q3DBars graph: categories as rows, series as columns, the value axis titled. Needs
// an OpenGL context (see OpenGlProbe).
class BarChart3D
{
public:
    static void fill(Q3DBars& bars, const ChartGrid& grid);
};

} // namespace taviro
