#pragma once

#include "prompts/Prompts.h"

namespace taviro {

// Prompts for a program without windows: every message goes to standard error, and every question
// takes its safe answer, which is written beside it.
class HeadlessPrompts final : public Prompts
{
public:
    MessageAnswer showMessage(const PromptMessage& message) override;
    std::optional<QString> askText(const TextRequest& request) override;
    // Continue, which leaves the connection as it is; with a countdown, which nobody here can
    // stop, Disconnect.
    std::optional<UsageLimitAnswer> askUsageLimit(const UsageLimitRequest& request) override;
};

} // namespace taviro
