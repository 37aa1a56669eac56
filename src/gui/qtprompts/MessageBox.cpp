/*
 * Routes every message box through one point: show records the title and text, then answers from a
 * queued test answer, else from unattended mode, else with a real QMessageBox. A queued answer
 * serves one box and is cleared.
 */
#include "qtprompts/MessageBox.h"

#include <QTextStream>

namespace taviro {

QMessageBox::StandardButton MessageBox::show(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                             const QString& text, QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton, bool stayOnTop)
{
    // Recorded first, so lastTitle and lastText also cover boxes answered without being shown.
    s_lastTitle = title;
    s_lastText = text;
    // A queued answer wins over unattended mode.
    if (s_nextAnswer) {
        const QMessageBox::StandardButton answer = *s_nextAnswer;
        s_nextAnswer.reset();
        return answer;
    }
    if (s_unattended) {
        QTextStream(stderr) << title << QStringLiteral(": ") << text << '\n';
        return QMessageBox::NoButton;
    }
    QMessageBox box(icon, title, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton) {
        box.setDefaultButton(defaultButton);
    }
    if (stayOnTop) {
        box.setWindowModality(Qt::ApplicationModal);
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    // exec returns the clicked standard button's value, cast back here.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void MessageBox::setUnattended(bool unattended)
{
    s_unattended = unattended;
}

void MessageBox::setNextAnswer(QMessageBox::StandardButton answer)
{
    s_nextAnswer = answer;
}

QString MessageBox::lastTitle()
{
    return s_lastTitle;
}

QString MessageBox::lastText()
{
    return s_lastText;
}

} // namespace taviro
