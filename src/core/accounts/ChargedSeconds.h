#pragma once

#include "accounts/PeakWindow.h"
#include "storage/usagelog/SessionRow.h"

#include <array>

namespace taviro {

// Rates in the order the settings number them: weekday peak, weekday off-peak, weekend peak,
// weekend off-peak.
using PeakRates = std::array<double, 4>;

// Whole seconds of sessions, by day kind and part of the window, in the order of PeakRates.
// Being whole numbers they add and take away exactly, however many sessions come and go; money
// is only made of them when a cost is shown.
struct ChargedSeconds
{
    std::array<qint64, 4> seconds{};

    // Adds (sign 1) or takes away (sign -1) a row's time, split by the window of its day.
    void add(const SessionRow& row, const PeakWindows& windows, int sign = 1);
    void add(const ChargedSeconds& other);
    // The cost at `rates`, each per `secondsPerUnit` seconds (3600 for hourly rates).
    double cost(const PeakRates& rates, double secondsPerUnit) const;

    friend bool operator==(const ChargedSeconds&, const ChargedSeconds&) = default;
};

// A row's session time in whole seconds (halves to even); an empty or negative time counts 0.
qint64 SessionSeconds(const SessionRow& row);

} // namespace taviro
