#pragma once

#include <QtGlobal>

namespace taviro {

// The account's cost and the phone cost, worked out after the totals. Does nothing until costs
// are built.
class AccountCostDisplay
{
public:
    virtual ~AccountCostDisplay() = default;

    // `full` recounts the calls and reloads the tariff (session start, account change).
    virtual void showAccountCost(bool full) { Q_UNUSED(full) }
    virtual void clearCosts() {}
};

} // namespace taviro
