#pragma once

#include "storage/usagelog/SessionRow.h"

#include <QString>

#include <array>

namespace taviro {

// What the mirror knows of a segment beyond its row: enough to go on with it after the program
// was killed while the same connection stayed up.
struct ResumableSegment
{
    // The segment's row.
    SessionKey key;
    QString entryName;
    // Counters (received, sent) when the segment started, and at its last update.
    std::array<quint64, 2> bytesAtStart{};
    std::array<quint64, 2> lastCounters{};
    // The segment's start on the monotonic clock, which runs on across processes until the
    // computer restarts; bootId names that run of the computer.
    qint64 startMonotonicMs = 0;
    QString bootId;
    // The incarnation of the link the segment ran on (ConnectionLayer::linkInstance()).
    QString linkInstance;
};

} // namespace taviro
