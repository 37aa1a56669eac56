#pragma once

#include "cli/PeriodFigures.h"

#include <QString>

#include <optional>

namespace taviro {

// An account's usage today, in its current month and in all time.
struct AccountFigures
{
    QString account;
    int startOfMonth = 1;
    PeriodFigures today;
    PeriodFigures month;
    PeriodFigures total;
    // The account's cost in the month, once costs are worked out in the core; empty until then.
    std::optional<double> cost;
};

} // namespace taviro
