#pragma once

#include <QDateTime>

namespace taviro {

// The program's sense of time. The wall clock dates rows and finds midnight; the monotonic clock
// measures how long things last. Both are read only through this port so that midnight, the
// five-second cadence and date changes can be tested without waiting.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Milliseconds on a clock that never jumps and stands still while the computer sleeps; waits
    // and the length of sessions are measured on it.
    virtual qint64 monotonicMs() const = 0;
};

} // namespace taviro
