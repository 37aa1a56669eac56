#pragma once

#include "prompts/UsageLimitRequest.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace taviro {

// A small Continue-or-Disconnect question with an optional countdown that answers Disconnect by
// itself, and closes at the next second once the connection has gone. Stands in for the usage-limit
// dialog of the account limits, which replaces it. One at a time.
class UsageLimitQuestion
{
public:
    // Nothing when one is open already.
    static std::optional<UsageLimitAnswer> ask(QWidget* parent, const UsageLimitRequest& request);

    // How long a second of the countdown lasts; tests shorten it.
    static void setSecondLength(int milliseconds) { s_secondLengthMs = milliseconds; }

private:
    static inline bool s_open = false;
    static inline int s_secondLengthMs = 1000;
};

} // namespace taviro
