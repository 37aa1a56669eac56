#pragma once

#include "prompts/Prompts.h"

#include <QList>
#include <QQueue>

namespace taviro {

// Prompts answered from a script: queued answers in order, and the safe answer once the queue is
// empty. Every message and request shown is kept for the test to inspect.
class ScriptedPrompts final : public Prompts
{
public:
    MessageAnswer showMessage(const PromptMessage& message) override;
    std::optional<QString> askText(const TextRequest& request) override;

    void queueAnswer(MessageAnswer answer) { m_answers.enqueue(answer); }
    void queueText(const std::optional<QString>& text) { m_texts.enqueue(text); }

    const QList<PromptMessage>& messages() const { return m_messages; }
    const QList<TextRequest>& requests() const { return m_requests; }
    // How many messages shown so far contain `text`.
    qsizetype count(const QString& text) const;
    qsizetype errorReports() const;
    void clear()
    {
        m_messages.clear();
        m_requests.clear();
    }

private:
    QQueue<MessageAnswer> m_answers;
    QQueue<std::optional<QString>> m_texts;
    QList<PromptMessage> m_messages;
    QList<TextRequest> m_requests;
};

} // namespace taviro
