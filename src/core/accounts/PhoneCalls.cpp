/*
 * Decides whether one session continues the call of the one before, and counts the calls a row
 * adds between its neighbours.
 */
#include "accounts/PhoneCalls.h"

#include "accounts/ChargedSeconds.h"

#include <QDateTime>

namespace taviro::PhoneCalls {

namespace {

constexpr qint64 SameCallGapSeconds = 5;

QDateTime startOf(const SessionRow& row)
{
    // Plain clock arithmetic: a change to or from summer time moves no session.
    return QDateTime(row.Date, row.TimeLogOn, Qt::UTC);
}

} // namespace

bool startsNewCall(const SessionRow& earlier, const SessionRow& later)
{
    // Example: the earlier session ends at 10:00:00, so a later start at 10:00:05 is the same
    // call, while one at 10:00:06 starts a new call.
    const QDateTime end = startOf(earlier).addSecs(SessionSeconds(earlier));
    const qint64 gap = end.secsTo(startOf(later));
    return gap < 0 || gap > SameCallGapSeconds;
}

qint64 addedBy(const std::optional<SessionRow>& previous, const SessionRow& row,
               const std::optional<SessionRow>& next)
{
    if (!previous && !next) {
        return 1;
    }
    if (!previous) {
        return startsNewCall(row, *next);
    }
    if (!next) {
        return startsNewCall(*previous, row);
    }
    // The row's two boundaries are counted, less the one between its neighbours that it splits;
    // with all three far apart this gives 1 + 1 - 1 = 1.
    return qint64(startsNewCall(*previous, row)) + qint64(startsNewCall(row, *next)) -
           qint64(startsNewCall(*previous, *next));
}

} // namespace taviro::PhoneCalls
