#pragma once

#include "prompts/Prompts.h"

#include <QList>
#include <QQueue>

#include <functional>

namespace taviro {

// Prompts answered from a script: queued answers in order, and the safe answer once the queue is
// empty. Every message and request shown is kept for the test to inspect.
class ScriptedPrompts final : public Prompts
{
public:
    MessageAnswer showMessage(const PromptMessage& message) override;
    std::optional<QString> askText(const TextRequest& request) override;
    // Queued limit answers in order, Continue once the queue is empty.
    std::optional<UsageLimitAnswer> askUsageLimit(const UsageLimitRequest& request) override;
    // Queued file choices in order, nothing (Cancel) once the queue is empty.
    std::optional<QString> chooseFile(const FileRequest& request) override
    {
        m_fileRequests.append(request);
        return m_files.isEmpty() ? std::nullopt : m_files.dequeue();
    }

    void queueFile(const std::optional<QString>& path) { m_files.enqueue(path); }
    const QList<FileRequest>& fileRequests() const { return m_fileRequests; }
    void queueAnswer(MessageAnswer answer) { m_answers.enqueue(answer); }
    void queueText(const std::optional<QString>& text) { m_texts.enqueue(text); }
    void queueLimitAnswer(std::optional<UsageLimitAnswer> answer) { m_limitAnswers.enqueue(answer); }
    // Runs while a limit dialog is open, as events would (a tick, another request).
    void whileLimitDialogOpen(std::function<void()> work) { m_whileLimitOpen = std::move(work); }

    const QList<PromptMessage>& messages() const { return m_messages; }
    const QList<TextRequest>& requests() const { return m_requests; }
    const QList<UsageLimitRequest>& limitRequests() const { return m_limitRequests; }
    // How many messages shown so far contain `text`.
    qsizetype count(const QString& text) const;
    qsizetype errorReports() const;
    void clear()
    {
        m_messages.clear();
        m_requests.clear();
        m_limitRequests.clear();
        m_fileRequests.clear();
    }

private:
    QQueue<MessageAnswer> m_answers;
    QQueue<std::optional<QString>> m_texts;
    QList<PromptMessage> m_messages;
    QList<TextRequest> m_requests;
    QQueue<std::optional<UsageLimitAnswer>> m_limitAnswers;
    QList<UsageLimitRequest> m_limitRequests;
    std::function<void()> m_whileLimitOpen;
    QQueue<std::optional<QString>> m_files;
    QList<FileRequest> m_fileRequests;
};

} // namespace taviro
