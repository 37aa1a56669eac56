#pragma once

#include "prompts/FileRequest.h"
#include "prompts/UsageLimitRequest.h"

#include <QString>

#include <optional>

namespace taviro {

enum class MessageIcon
{
    None,
    Information,
    Question,
    Exclamation,
    Stop
};
enum class MessageButtons
{
    Ok,
    OkCancel,
    YesNo,
    YesNoCancel
};
enum class MessageAnswer
{
    Ok,
    Cancel,
    Yes,
    No
};

// One message box: what it says and which answers it offers.
struct PromptMessage
{
    explicit PromptMessage(const QString& text, MessageIcon icon = MessageIcon::Information,
                           MessageButtons buttons = MessageButtons::Ok,
                           const QString& title = QStringLiteral("Taviro"))
        : text(text)
        , title(title)
        , icon(icon)
        , buttons(buttons)
    {}

    QString text;
    QString title = QStringLiteral("Taviro");
    MessageIcon icon = MessageIcon::Information;
    MessageButtons buttons = MessageButtons::Ok;
    // Stays in front of every other window until answered.
    bool systemModal = false;
    // The answer taken when nobody can be asked; when unset, the one that changes nothing
    // (Cancel, or No where there is no Cancel).
    std::optional<MessageAnswer> safeAnswer;

    MessageAnswer answerWhenNobodyAsks() const;
};

// A one-line input box.
struct TextRequest
{
    explicit TextRequest(const QString& prompt, const QString& title = QStringLiteral("Taviro"))
        : prompt(prompt)
        , title(title)
    {}

    QString prompt;
    QString title = QStringLiteral("Taviro");
    QString initialText;
    // Typed text is not shown (passwords).
    bool secret = false;
};

// Everything the core tells or asks a person goes through this port: the desktop answers with
// dialogs, the headless program with safe answers, tests with a script.
class Prompts
{
public:
    virtual ~Prompts() = default;

    virtual MessageAnswer showMessage(const PromptMessage& message) = 0;
    // The typed text, or nothing when the box was cancelled.
    virtual std::optional<QString> askText(const TextRequest& request) = 0;
    // The usage-limit dialog; nothing when one is open already (it exists once).
    virtual std::optional<UsageLimitAnswer> askUsageLimit(const UsageLimitRequest& request) = 0;
    // The path of the chosen file, or nothing when the dialog was cancelled. Where nobody can
    // choose, nothing.
    virtual std::optional<QString> chooseFile(const FileRequest& request)
    {
        Q_UNUSED(request);
        return std::nullopt;
    }

    // A plain information box titled "Taviro".
    void inform(const QString& text) { showMessage(PromptMessage(text)); }
    // The box of an unexpected failure, titled "Taviro Error".
    void showErrorReport(const QString& text);
};

} // namespace taviro
