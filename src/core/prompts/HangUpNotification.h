#pragma once

#include "prompts/DesktopNotifications.h"

namespace taviro {

// The notification that the program has hung up `entry` by itself; `why` (a limit exceeded, a
// countdown run out) follows when known.
DesktopNotification hangUpNotification(const QString& entry, const QString& why);

} // namespace taviro
