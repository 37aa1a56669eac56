/*
 * Works out the answer a message box takes when nobody can be asked, and builds the error-report
 * box out of showMessage, which each Prompts implementation supplies.
 */
#include "prompts/Prompts.h"

namespace taviro {

MessageAnswer PromptMessage::answerWhenNobodyAsks() const
{
    if (safeAnswer) {
        return *safeAnswer;
    }
    // With no safeAnswer set: Ok for an Ok box, No for Yes/No, and Cancel for either box that
    // offers Cancel.
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::YesNo:
        return MessageAnswer::No;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
        break;
    }
    return MessageAnswer::Cancel;
}

void Prompts::showErrorReport(const QString& text)
{
    showMessage(
        PromptMessage(text, MessageIcon::Exclamation, MessageButtons::Ok, QStringLiteral("Taviro Error")));
}

} // namespace taviro
