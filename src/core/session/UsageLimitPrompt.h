#pragma once

#include "prompts/UsageLimitRequest.h"

#include <functional>
#include <optional>

namespace taviro {

class Prompts;

// Shows the usage-limit dialog (the limit warnings, and the user permission check with its
// countdown) and hangs up when it is answered with Disconnect while the connection is still up.
// The dialog exists once: a request while it is open is not shown.
class UsageLimitPrompt
{
public:
    UsageLimitPrompt(std::function<bool()> online, Prompts& prompts, std::function<void()> hangUp);

    // Nothing when another limit dialog is open.
    std::optional<UsageLimitAnswer> showUsageLimit(const QString& title, const QString& message,
                                                   bool countdown, bool hangUpOnDisconnect);
    bool isOpen() const { return m_open; }

private:
    std::function<bool()> m_online;
    Prompts& m_prompts;
    std::function<void()> m_hangUp;
    bool m_open = false;
};

} // namespace taviro
