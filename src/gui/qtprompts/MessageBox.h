#pragma once

#include <QMessageBox>
#include <QString>

#include <optional>

namespace taviro {

// Every message box of the program goes through here, so that tests can answer it: a test sets
// the next answer, and the next box returns it at once without being shown.
class MessageBox
{
public:
    static QMessageBox::StandardButton show(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                            const QString& text,
                                            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                                            bool stayOnTop = false);

    // Where nobody can see a box (a platform without a screen), a box that no test answers is
    // written to standard error and answered with NoButton, which counts as the answer that changes
    // nothing.
    static void setUnattended(bool unattended);
    static bool unattended() { return s_unattended; }

    // Test seam: the answer of the next box (then cleared), and what the last box said.
    static void setNextAnswer(QMessageBox::StandardButton answer);
    static QString lastTitle();
    static QString lastText();

private:
    static inline bool s_unattended = false;
    static inline std::optional<QMessageBox::StandardButton> s_nextAnswer;
    static inline QString s_lastTitle;
    static inline QString s_lastText;
};

} // namespace taviro
