#include "base/SystemClock.h"

#include <QElapsedTimer>

namespace taviro {

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

qint64 SystemClock::monotonicMs() const
{
    // The kernel's monotonic clock, the same in every process until the computer restarts, so a
    // restarted program can go on measuring a segment its predecessor began. It stands still
    // while the computer sleeps.
    QElapsedTimer timer;
    timer.start();
    return timer.msecsSinceReference();
}

} // namespace taviro
