/*
 * Passes every prompt to the headless journal prompts and also signals messages and usage-limit
 * questions to the desktop programs. A usage-limit question with a countdown runs a nested event
 * loop until the countdown finishes or answerUsageLimit quits it, and the answer is carried
 * through m_answer.
 */
#include "service/ServicePrompts.h"

#include "prompts/Countdown.h"

#include <QEventLoop>

namespace taviro {

ServicePrompts::ServicePrompts(QObject* parent)
    : QObject(parent)
{}

MessageAnswer ServicePrompts::showMessage(const PromptMessage& message)
{
    emit warning(message.title, message.text);
    return m_journal.showMessage(message);
}

std::optional<QString> ServicePrompts::askText(const TextRequest& request)
{
    return m_journal.askText(request);
}

std::optional<UsageLimitAnswer> ServicePrompts::askUsageLimit(const UsageLimitRequest& request)
{
    // Only one question waits at a time: a second one asked during the nested loop gets no answer
    // at all.
    if (m_waiting) {
        return std::nullopt;
    }
    emit usageLimitQuestion(request.title, request.message, request.countdown);
    if (!request.countdown) {
        return m_journal.askUsageLimit(request);
    }
    m_journal.showMessage(
        PromptMessage(request.message, MessageIcon::Exclamation, MessageButtons::Ok, request.title));
    // Like the dialog, the tick goes on meanwhile; nobody's answer is Disconnect.
    QEventLoop waiting;
    Countdown countdown(request.stillOnline);
    connect(&countdown, &Countdown::finished, &waiting, &QEventLoop::quit);
    m_answer.reset();
    m_waiting = &waiting;
    countdown.start();
    waiting.exec();
    m_waiting = nullptr;
    // When no answer came before the countdown ended, the result is Disconnect.
    return m_answer.value_or(UsageLimitAnswer::Disconnect);
}

bool ServicePrompts::answerUsageLimit(UsageLimitAnswer answer)
{
    if (!m_waiting) {
        return false;
    }
    m_answer = answer;
    m_waiting->quit();
    return true;
}

} // namespace taviro
