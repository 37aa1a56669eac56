#pragma once

#include <QTime>

namespace taviro {

// Whole seconds of a session charged at the peak rate and at the off-peak rate.
struct PeakSplit
{
    qint64 peak = 0;
    qint64 offPeak = 0;
};

// A day's peak window, from its start to its finish as times of day.
struct PeakWindow
{
    int start = 8 * 3600;   // seconds after midnight
    int finish = 18 * 3600; // seconds after midnight

    static PeakWindow between(const QTime& start, const QTime& finish);

    // Splits a session that begins at `logOn` and lasts `seconds` against this one day's window:
    // the time before the start is off-peak, from the start to the finish peak, and everything
    // after the finish off-peak again, however long the session runs. A window that finishes
    // before it starts has no peak.
    PeakSplit split(const QTime& logOn, qint64 seconds) const;

    friend bool operator==(const PeakWindow&, const PeakWindow&) = default;
};

// The weekday window (Monday to Friday) and the weekend one (Saturday and Sunday).
struct PeakWindows
{
    PeakWindow weekday;
    PeakWindow weekend;

    const PeakWindow& on(const QDate& date) const;

    friend bool operator==(const PeakWindows&, const PeakWindows&) = default;
};

} // namespace taviro
