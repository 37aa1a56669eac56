#pragma once

#include "cli/AccountCosts.h"
#include "cli/PeriodFigures.h"

#include <QString>

namespace taviro {

// An account's usage today, in its current month and in all time.
struct AccountFigures
{
    QString account;
    int startOfMonth = 1;
    PeriodFigures today;
    PeriodFigures month;
    PeriodFigures total;
    AccountCosts costs;
};

} // namespace taviro
