/*
 * Turns a day's peak window into seconds after midnight and charges a session's seconds to peak
 * and off-peak against it. PeakWindows picks the window for a date.
 */
#include "accounts/PeakWindow.h"

#include <QDate>

#include <algorithm>

namespace taviro {

PeakWindow PeakWindow::between(const QTime& start, const QTime& finish)
{
    // Milliseconds are dropped, so 08:00:00.900 becomes 28800.
    return {start.msecsSinceStartOfDay() / 1000, finish.msecsSinceStartOfDay() / 1000};
}

PeakSplit PeakWindow::split(const QTime& logOn, qint64 seconds) const
{
    PeakSplit split;
    qint64 at = logOn.msecsSinceStartOfDay() / 1000;
    qint64 left = std::max<qint64>(0, seconds);
    if (at < start) {
        if (at + left <= start) {
            split.offPeak = left;
            return split;
        }
        split.offPeak = start - at;
        left -= start - at;
        at = start;
    }
    // Example with 8:00 to 18:00: a log on at 17:00 for 10800 seconds gives peak 3600 and off-peak
    // 7200.
    if (at >= start && at <= finish) {
        if (at + left <= finish) {
            split.peak = left;
            return split;
        }
        split.peak = finish - at;
        left -= finish - at;
    }
    // Each part is charged once: a session already charged in full above never reaches here.
    split.offPeak += left;
    return split;
}

const PeakWindow& PeakWindows::on(const QDate& date) const
{
    // Qt numbers Saturday 6 and Sunday 7, so both take the weekend window.
    return date.dayOfWeek() >= Qt::Saturday ? weekend : weekday;
}

} // namespace taviro
