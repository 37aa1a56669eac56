#pragma once

#include <QString>

namespace taviro {

// How the sessions of a chart are grouped besides their account.
enum class UsageCategory
{
    Weekday, // number 1 Monday ... 7 Sunday
    Month,   // number 1 January ... 12 December
    Account, // the account alone
    User     // name: the user, "" for none
};

// The total of one account within one category.
struct CategoryTotal
{
    QString account;
    int number = 0;
    QString name;
    double total = 0;
};

} // namespace taviro
