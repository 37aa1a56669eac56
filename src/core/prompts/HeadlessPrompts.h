#pragma once

#include "prompts/Prompts.h"

namespace taviro {

class DesktopNotifications;
class NotifiedUsageLimit;

// Prompts for a program without windows: every message goes to standard error, and every question
// takes its safe answer, which is written beside it. Where the desktop's notification server
// answers (the user service records for a desktop), messages are also shown there, and the
// usage-limit question waits for its buttons; closed without a choice it takes the safe answer.
class HeadlessPrompts final : public Prompts
{
public:
    // Not owned; nothing keeps to standard error alone.
    void setNotifications(DesktopNotifications* notifications) { m_notifications = notifications; }
    // A question waits for its notification's answer (the monitor ticks meanwhile).
    bool isAsking() const { return m_asking != nullptr; }
    // Ends the question that waits, with its safe answer.
    void endQuestion();

    MessageAnswer showMessage(const PromptMessage& message) override;
    std::optional<QString> askText(const TextRequest& request) override;
    // Continue, which leaves the connection as it is; with a countdown, which nobody here can
    // stop, Disconnect.
    std::optional<UsageLimitAnswer> askUsageLimit(const UsageLimitRequest& request) override;

private:
    DesktopNotifications* m_notifications = nullptr;
    // The question that waits, on the stack of askUsageLimit().
    NotifiedUsageLimit* m_asking = nullptr;
};

} // namespace taviro
