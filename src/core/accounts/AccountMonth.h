#pragma once

#include <QDate>

namespace taviro {

// The days that make up an account's current month: from its start-of-month day, in this month
// when that day has come and otherwise in the previous one, up to the day before the next start.
// A start day that the previous month lacks begins the month on the 1st of this one.
struct AccountMonth
{
    QDate first;
    QDate last;

    static AccountMonth containing(const QDate& today, int startOfMonth);
};

} // namespace taviro
