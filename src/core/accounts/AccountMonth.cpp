#include "accounts/AccountMonth.h"

#include <algorithm>

namespace taviro {

AccountMonth AccountMonth::containing(const QDate& today, int startOfMonth)
{
    const QDate thisMonth(today.year(), today.month(), 1);
    if (today.day() >= startOfMonth) {
        const int firstDay = std::clamp(startOfMonth, 1, today.day());
        return {QDate(today.year(), today.month(), firstDay),
                QDate(today.year(), today.month(), thisMonth.daysInMonth())};
    }
    // The month began in the previous calendar month, on the start day if that month has it.
    const QDate previousMonth = thisMonth.addMonths(-1);
    const QDate first = startOfMonth <= previousMonth.daysInMonth()
                            ? QDate(previousMonth.year(), previousMonth.month(), startOfMonth)
                            : thisMonth;
    const int lastDay = std::min(startOfMonth - 1, thisMonth.daysInMonth());
    return {first, QDate(today.year(), today.month(), lastDay)};
}

} // namespace taviro
