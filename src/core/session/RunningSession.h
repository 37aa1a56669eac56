#pragma once

#include "storage/usagelog/SessionRow.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>

namespace taviro {

// Usage of the running session that earlier segments (before midnight, before a login) carried.
struct CarriedUsage
{
    // Of the whole session so far.
    double hours = 0;
    double megabytes = 0;
    // Of the session so far that belongs to users before the current one.
    double userHours = 0;
    double userMegabytes = 0;

    friend bool operator==(const CarriedUsage&, const CarriedUsage&) = default;
};

// The session being recorded, owned by the recorder.
struct RunningSession
{
    // Start of the current segment; invalid when no session runs.
    QDateTime start;
    // The account whose rows the session writes.
    QString account;
    // Byte counters (received, sent) read when the segment started.
    std::array<quint64, 2> bytesAtStart{};
    CarriedUsage carried;
    // The running segment's row in the log once it is marked; empty when none runs.
    std::optional<SessionKey> row;
};

} // namespace taviro
