/*
 * Guards the usage-limit dialog against reentry and hangs up after a Disconnect answer. The m_open
 * flag is set for exactly as long as Prompts::askUsageLimit runs, so a nested request during that
 * time returns nothing.
 */
#include "accounts/UsageLimitPrompt.h"

#include "monitor/MonitorState.h"
#include "monitor/Prompts.h"

#include <QScopeGuard>

namespace taviro {

UsageLimitPrompt::UsageLimitPrompt(const MonitorState& state, Prompts& prompts, std::function<void()> hangUp)
    : m_state(state)
    , m_prompts(prompts)
    , m_hangUp(std::move(hangUp))
{}

std::optional<UsageLimitAnswer> UsageLimitPrompt::ShowUsageLimit(const QString& title, const QString& message,
                                                                 bool countdown, bool hangUpOnDisconnect)
{
    // A call made from inside the dialog's own event loop lands here and is refused.
    if (m_open) {
        return std::nullopt;
    }
    m_open = true;
    // Resets the flag on every return path, including the early return below.
    const auto closed = qScopeGuard([this] { m_open = false; });
    UsageLimitRequest request;
    request.title = title;
    request.message = message;
    request.countdown = countdown;
    // Re-read each time the dialog asks, so it reflects the connection as it is during the
    // countdown.
    request.stillOnline = [this] {
        return m_state.Online;
    };
    // A refused or dismissed dialog gives nothing. Nothing never equals Disconnect, so it cannot
    // trigger a hang-up.
    const std::optional<UsageLimitAnswer> answer = m_prompts.askUsageLimit(request);
    // The dialog let the monitor tick: whether the connection is still up is read afresh.
    if (answer == UsageLimitAnswer::Disconnect && hangUpOnDisconnect && m_state.Online && m_hangUp) {
        m_hangUp();
    }
    return answer;
}

} // namespace taviro
