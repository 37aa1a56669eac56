/*
 * Checks that a window of the day ends after it starts, and supplies the warning texts for peak
 * times and for user time permissions.
 */
#include "options/TimeOrder.h"

#include <QCoreApplication>

namespace taviro {

bool TimeOrder::finishNotAfterStart(const QTime& start, const QTime& finish)
{
    // Integer division drops the milliseconds, so 10:00:00.900 and 10:00:00.100 count as equal.
    // Equal times count as not after.
    return start.msecsSinceStartOfDay() / 1000 >= finish.msecsSinceStartOfDay() / 1000;
}

QString TimeOrder::peakTimeMessage()
{
    return QCoreApplication::translate(
        "TimeOrder", "You have set a Peak Time Finish which is before (or equals) the Peak Time Start.  The "
                     "Peak Time Finish should be a later time then the Peak Time Start.");
}

QString TimeOrder::permissionTimeMessage()
{
    return QCoreApplication::translate(
        "TimeOrder", "You have set an End Time which is before (or equals) the Start Time for User time "
                     "permissions.  The End Time should be a later time then the Start Time.");
}

} // namespace taviro
