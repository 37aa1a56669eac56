#pragma once

#include "prompts/Countdown.h"
#include "prompts/UsageLimitRequest.h"

#include <QDialog>

#include <memory>

namespace Ui {
class UsageLimitDialog;
}

namespace taviro {

// The usage-limit dialog: a title, a message, Continue or Disconnect, and with the countdown a
// line that counts the seconds to the hang-up. It stays in front of other windows and has no
// close box: only its buttons, the countdown or a connection that goes answer it.
class UsageLimitDialog : public QDialog
{
    Q_OBJECT

public:
    explicit UsageLimitDialog(const UsageLimitRequest& request, int secondLengthMs = 1000,
                              QWidget* parent = nullptr);
    ~UsageLimitDialog() override;

    UsageLimitAnswer answer() const { return m_answer; }

    static QString countdownText(int seconds);

public slots:
    // Esc and the window manager's close ask nothing of a dialog that must be answered.
    void reject() override {}

private:
    void answerWith(UsageLimitAnswer answer);

    std::unique_ptr<Ui::UsageLimitDialog> m_ui;
    Countdown m_countdown;
    UsageLimitAnswer m_answer = UsageLimitAnswer::Continue;
};

} // namespace taviro
