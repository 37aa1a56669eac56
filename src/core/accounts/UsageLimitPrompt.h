#pragma once

#include "prompts/UsageLimitRequest.h"

#include <functional>
#include <optional>

namespace taviro {

class Prompts;
struct MonitorState;

// Shows the usage-limit dialog (the limit warnings, and the user permission check with its
// countdown) and hangs up when it is answered with Disconnect while the connection is still up.
// The dialog exists once: a request while it is open is not shown.
class UsageLimitPrompt
{
public:
    UsageLimitPrompt(const MonitorState& state, Prompts& prompts, std::function<void()> hangUp);

    // Nothing when another limit dialog is open.
    std::optional<UsageLimitAnswer> ShowUsageLimit(const QString& title, const QString& message,
                                                   bool countdown, bool hangUpOnDisconnect);
    bool isOpen() const { return m_open; }

private:
    const MonitorState& m_state;
    Prompts& m_prompts;
    std::function<void()> m_hangUp;
    bool m_open = false;
};

} // namespace taviro
