#pragma once

#include "net/CounterReading.h"

namespace taviro {

// Turns raw device counters into one counter that only moves forwards for as long as a connection
// lasts. Devices get recreated (a ppp link redialled by its daemon) and a connection can move to
// another device; the session's data is a difference from its start, so neither may make it shrink.
class CounterContinuity
{
public:
    // Ends the run: the next reading starts afresh at its own raw value.
    void reset();
    // The value to report for a raw reading.
    quint64 report(const CounterReading& reading);

private:
    bool m_running = false;
    CounterSource m_source;
    quint64 m_lastRaw = 0;
    quint64 m_lastReported = 0;
    // Reported = raw + offset, in modular arithmetic: after a move to a busier device the offset
    // is "negative".
    quint64 m_offset = 0;
};

} // namespace taviro
