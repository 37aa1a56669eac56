#pragma once

#include "storage/usagelog/SessionRow.h"

#include <optional>

namespace taviro {

// Sessions that follow one another within five seconds were one telephone call; a longer gap, or
// a session that starts before the previous one ended, is a new call.
namespace PhoneCalls {

bool startsNewCall(const SessionRow& earlier, const SessionRow& later);
// How many calls a row adds when it takes its place between its neighbours (a removed row takes
// the same number away).
qint64 addedBy(const std::optional<SessionRow>& previous, const SessionRow& row,
               const std::optional<SessionRow>& next);

} // namespace PhoneCalls

} // namespace taviro
