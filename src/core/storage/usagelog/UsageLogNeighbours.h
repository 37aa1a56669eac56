#pragma once

#include "storage/usagelog/SessionRow.h"

#include <optional>

namespace taviro {

// The rows of an account just before and just after a place in the order of Date and TimeLogOn.
struct UsageLogNeighbours
{
    std::optional<SessionRow> previous;
    std::optional<SessionRow> next;
};

} // namespace taviro
