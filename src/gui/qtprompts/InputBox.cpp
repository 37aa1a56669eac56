/*
 * Asks for one line of text, from a test's queued answer where there is one. The prompt is
 * recorded first; a queued answer is used once and then cleared; when unattended the question is
 * logged to stderr and cancelled; otherwise a modal QInputDialog is shown, masked when secret, its
 * label wrapped and its width capped at the screen's.
 */
#include "qtprompts/InputBox.h"

#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QScreen>
#include <QTextStream>

namespace taviro {

std::optional<QString> InputBox::ask(QWidget* parent, const QString& title, const QString& prompt,
                                     const QString& initialText, bool secret)
{
    // Recorded even when a test answers, so a test can check which question was asked.
    s_lastPrompt = prompt;
    if (s_nextAnswer) {
        // The queued answer serves one call only; an empty answer stands for Cancel.
        const std::optional<QString> answer = *s_nextAnswer;
        s_nextAnswer.reset();
        return answer;
    }
    if (s_unattended) {
        QTextStream(stderr) << title << QStringLiteral(": ") << prompt << QStringLiteral(" (cancelled)\n");
        return std::nullopt;
    }
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initialText);
    // A secret answer is masked as it is typed.
    dialog.setTextEchoMode(secret ? QLineEdit::Password : QLineEdit::Normal);
    // A long question wraps instead of stretching the box beyond the screen.
    if (auto* label = dialog.findChild<QLabel*>()) {
        label->setWordWrap(true);
    }
    // The parent's screen sets the cap, or the primary screen without a parent; with no screen at
    // all the width is not capped.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        dialog.setMaximumWidth(screen->availableGeometry().width());
    }
    // A cancelled dialog returns no text, so an accepted empty entry and a cancel stay distinct.
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.textValue();
}

void InputBox::setUnattended(bool unattended)
{
    s_unattended = unattended;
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
