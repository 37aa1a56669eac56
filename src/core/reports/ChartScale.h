#pragma once

namespace taviro {

// A value axis with round ticks: from 0 to top in segments of step (1, 2, 2.5 or 5 times a power
// of ten), the smallest such axis that holds the largest value, with the decimals its ticks need.
struct ChartScale
{
    double top = 1;
    double step = 0.2;
    int segments = 5;
    int decimals = 1;

    static ChartScale of(double largest, int maxSegments = 5);
};

} // namespace taviro
