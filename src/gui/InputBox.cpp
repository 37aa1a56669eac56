/*
 * Asks the person for one line of text in a modal dialog, or hands back an answer queued
 * beforehand with setNextAnswer without showing anything. Both ways store the prompt first, so
 * lastPrompt reports the question even when no dialog appeared.
 */
#include "InputBox.h"

#include <QInputDialog>

namespace taviro {

std::optional<QString> InputBox::ask(QWidget* parent, const QString& title, const QString& prompt,
                                     const QString& initialText, bool secret)
{
    s_lastPrompt = prompt;
    // A queued answer is used once: the reset makes the next call show the dialog again.
    if (s_nextAnswer) {
        const std::optional<QString> answer = *s_nextAnswer;
        s_nextAnswer.reset();
        return answer;
    }
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initialText);
    dialog.setTextEchoMode(secret ? QLineEdit::Password : QLineEdit::Normal);
    // Cancel, Esc or closing the dialog all give no answer rather than an empty string.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.textValue();
}

void InputBox::setNextAnswer(const std::optional<QString>& answer)
{
    s_nextAnswer = answer;
}

QString InputBox::lastPrompt()
{
    return s_lastPrompt;
}

} // namespace taviro
