#pragma once

#include "storage/usagelog/SessionRow.h"

#include <functional>
#include <optional>

namespace taviro {

class SettingsStore;

// Waits until the running segment that a real program mirrors into `settings` satisfies `done`;
// nothing when it did not within the time given.
std::optional<SessionRow> mirroredSegmentWhen(SettingsStore& settings,
                                              const std::function<bool(const SessionRow&)>& done,
                                              int timeoutMs = 30'000);

} // namespace taviro
