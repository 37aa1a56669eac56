#pragma once

namespace taviro {

// The orders the history of sessions can be read in. Newest first runs from the latest Date back,
// the rows of one day in the reverse of the order they were recorded. Every other order is
// ascending by the column's stored value (times of day and figures as such, names without regard
// to letter case, an empty value first), and rows of equal value follow each other by Date and then
// in the order they were recorded.
enum class HistorySort
{
    NewestFirst,
    LogOnTime,
    SessionTime,
    SessionData,
    LogOffTime,
    Account,
    User
};

} // namespace taviro
