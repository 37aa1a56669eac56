#pragma once

#include "prompts/HeadlessPrompts.h"
#include "prompts/Prompts.h"

#include <QObject>

#include <optional>

class QEventLoop;

namespace taviro {

// Prompts of the system service: each message is written to the journal as the headless program
// writes it and goes out as a signal to the desktop programs. The usage-limit question goes out
// too; with a countdown it waits for an answer (AnswerUsageLimit) until the countdown ends,
// otherwise the line stays up as in the headless program.
class ServicePrompts final : public QObject, public Prompts
{
    Q_OBJECT

public:
    explicit ServicePrompts(QObject* parent = nullptr);

    MessageAnswer showMessage(const PromptMessage& message) override;
    std::optional<QString> askText(const TextRequest& request) override;
    std::optional<UsageLimitAnswer> askUsageLimit(const UsageLimitRequest& request) override;

    // The answer to the usage-limit question that waits now; false when none waits.
    bool answerUsageLimit(UsageLimitAnswer answer);

signals:
    void warning(const QString& title, const QString& text);
    void usageLimitQuestion(const QString& title, const QString& text, bool countdown);

private:
    HeadlessPrompts m_journal;
    QEventLoop* m_waiting = nullptr;
    std::optional<UsageLimitAnswer> m_answer;
};

} // namespace taviro
