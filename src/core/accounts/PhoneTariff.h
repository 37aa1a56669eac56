#pragma once

#include "accounts/ChargedSeconds.h"
#include "accounts/PeakWindow.h"

#include <QString>

namespace taviro {

// A named telephone tariff: a fixed charge for each call and rates per minute over a weekday and
// a weekend peak window.
struct PhoneTariff
{
    QString name;
    double flagfall = 0;
    PeakWindows windows;
    PeakRates ratesPerMinute{};
};

} // namespace taviro
