/*
 * Lets only one usage-limit dialog be open at a time, and hangs up after a Disconnect answer when
 * the caller asks for it and the connection is still up.
 */
#include "session/UsageLimitPrompt.h"

#include "prompts/Prompts.h"

#include <QScopeGuard>

namespace taviro {

UsageLimitPrompt::UsageLimitPrompt(std::function<bool()> online, Prompts& prompts,
                                   std::function<void()> hangUp)
    : m_online(std::move(online))
    , m_prompts(prompts)
    , m_hangUp(std::move(hangUp))
{}

std::optional<UsageLimitAnswer> UsageLimitPrompt::showUsageLimit(const QString& title, const QString& message,
                                                                 bool countdown, bool hangUpOnDisconnect)
{
    if (m_open) {
        return std::nullopt;
    }
    m_open = true;
    // Clears m_open on every way out, so a later request can show the dialog again.
    const auto closed = qScopeGuard([this] { m_open = false; });
    UsageLimitRequest request;
    request.title = title;
    request.message = message;
    request.countdown = countdown;
    // The dialog gets the online check itself, so it can read the connection's state while it is
    // open.
    request.stillOnline = m_online;
    const std::optional<UsageLimitAnswer> answer = m_prompts.askUsageLimit(request);
    // The dialog let the monitor tick: whether the connection is still up is read afresh.
    if (answer == UsageLimitAnswer::Disconnect && hangUpOnDisconnect && m_online() && m_hangUp) {
        m_hangUp();
    }
    return answer;
}

} // namespace taviro
