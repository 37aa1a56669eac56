#pragma once

#include <QDate>

namespace taviro {

// An account's costs in its billing period, as the window works them out: the provider's charge
// by the account's billing method and the telephone calls by its phone tariff. A billing period
// of block hours holds every session: its days are then invalid.
struct AccountCosts
{
    double account = 0;
    double phone = 0;
    QDate from;
    QDate to;

    double total() const { return account + phone; }
};

} // namespace taviro
