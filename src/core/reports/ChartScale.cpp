/*
 * Picks a round value axis for a chart from the largest value shown and a cap on the number of
 * segments.
 */
#include "reports/ChartScale.h"

#include <algorithm>
#include <cmath>

namespace taviro {

ChartScale ChartScale::of(double largest, int maxSegments)
{
    // Zero, negative, infinite or NaN input gives the default axis, 0 to 1 in steps of 0.2.
    if (!(largest > 0) || !std::isfinite(largest) || maxSegments < 1) {
        return {};
    }
    // For largest 7 and 5 segments: rough 1.4 and power 1, so step 2 is chosen, giving 4 segments,
    // top 8 and 0 decimals.
    const double rough = largest / maxSegments;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    ChartScale scale;
    for (double multiple : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        scale.step = multiple * power;
        // A value a rounding error above a tick does not open a segment of its own.
        if (scale.step * (1 + 1e-9) >= rough) {
            break;
        }
    }
    scale.segments = std::max(1, int(std::ceil(largest / scale.step - 1e-9)));
    scale.top = scale.segments * scale.step;
    scale.decimals = 0;
    while (scale.decimals < 6) {
        const double scaled = scale.step * std::pow(10.0, scale.decimals);
        if (std::abs(scaled - std::round(scaled)) < 1e-6 * scaled) {
            break;
        }
        ++scale.decimals;
    }
    return scale;
}

} // namespace taviro
