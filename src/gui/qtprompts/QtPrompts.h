#pragma once

#include "limits/UsageLimitAsker.h"

#include "prompts/Prompts.h"

#include <QPointer>
#include <QWidget>

namespace taviro {

// The desktop's answer to the core's questions: Qt message and input boxes over the main window.
// They run their own event loop, so the monitor keeps ticking while one is open.
class QtPrompts final : public Prompts
{
public:
    explicit QtPrompts(QWidget* window = nullptr);

    void setWindow(QWidget* window);

    MessageAnswer showMessage(const PromptMessage& message) override;
    std::optional<QString> askText(const TextRequest& request) override;
    std::optional<UsageLimitAnswer> askUsageLimit(const UsageLimitRequest& request) override;
    std::optional<QString> chooseFile(const FileRequest& request) override;

    UsageLimitAsker& limitAsker() { return m_limitAsker; }

private:
    QWidget* dialogParent() const;

    QPointer<QWidget> m_window;
    UsageLimitAsker m_limitAsker;
};

} // namespace taviro
