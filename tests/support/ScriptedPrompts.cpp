/*
 * Answers each kind of prompt from its own queue, in order, and records every request, so a test
 * can steer the dialogue and inspect it afterwards.
 */
#include "ScriptedPrompts.h"

namespace taviro {

MessageAnswer ScriptedPrompts::showMessage(const PromptMessage& message)
{
    m_messages.append(message);
    // A message with only Ok has one possible answer, so it takes nothing from the queue.
    if (message.buttons == MessageButtons::Ok) {
        return MessageAnswer::Ok;
    }
    // With nothing queued, the message picks its own default answer.
    return m_answers.isEmpty() ? message.answerWhenNobodyAsks() : m_answers.dequeue();
}

std::optional<QString> ScriptedPrompts::askText(const TextRequest& request)
{
    m_requests.append(request);
    return m_texts.isEmpty() ? std::nullopt : m_texts.dequeue();
}

std::optional<UsageLimitAnswer> ScriptedPrompts::askUsageLimit(const UsageLimitRequest& request)
{
    m_limitRequests.append(request);
    if (m_whileLimitOpen) {
        // exchange empties the hook before calling it, so the hook runs once, even if it causes
        // another limit request.
        std::exchange(m_whileLimitOpen, nullptr)();
    }
    return m_limitAnswers.isEmpty() ? UsageLimitAnswer::Continue : m_limitAnswers.dequeue();
}

qsizetype ScriptedPrompts::count(const QString& text) const
{
    return std::count_if(m_messages.cbegin(), m_messages.cend(),
                         [&text](const PromptMessage& message) { return message.text.contains(text); });
}

qsizetype ScriptedPrompts::errorReports() const
{
    return std::count_if(m_messages.cbegin(), m_messages.cend(), [](const PromptMessage& message) {
        return message.title == QLatin1String("Taviro Error");
    });
}

} // namespace taviro
