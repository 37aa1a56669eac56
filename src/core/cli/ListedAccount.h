#pragma once

#include "cli/AccountCosts.h"
#include "storage/usagelog/AccountUse.h"

namespace taviro {

// An account of `taviro accounts`: its rows in the log and its costs.
struct ListedAccount
{
    AccountUse use;
    AccountCosts costs;
};

} // namespace taviro
