#pragma once

#include <QDateTime>

namespace taviro {

// The program's sense of time. The monitor reads the wall clock only through this port so that
// midnight, the five-second cadence and date changes can be tested without waiting.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Milliseconds on a clock that never jumps; waits are measured on it.
    virtual qint64 monotonicMs() const = 0;
};

} // namespace taviro
