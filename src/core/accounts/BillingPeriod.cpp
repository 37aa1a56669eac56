#include "accounts/BillingPeriod.h"

#include "base/DateTexts.h"

namespace taviro {

BillingPeriod BillingPeriod::of(int period, int startOfMonth, const QDate& today)
{
    switch (period) {
    case 0:
        return {today, today};
    case 1: {
        // The start day is clamped to each month's length, so a month begins on the 31st where
        // there is one and on the month's last day otherwise.
        const int month = today.month();
        const int year = today.year();
        if (today.day() >= startOfMonth) {
            return {dateFromParts(startOfMonth, month, year),
                    dateFromParts(startOfMonth, month + 1, year).addDays(-1)};
        }
        return {dateFromParts(startOfMonth, month - 1, year),
                dateFromParts(startOfMonth, month, year).addDays(-1)};
    }
    default:
        return {QDate(1999, 1, 1), QDate(2999, 1, 1)};
    }
}

} // namespace taviro
