#pragma once

#include "prompts/Countdown.h"
#include "prompts/UsageLimitRequest.h"

#include <QDialog>
#include <QTimer>

#include <memory>

namespace Ui {
class UsageLimitDialog;
}

namespace taviro {

// The usage-limit dialog: a title, a message, Continue or Disconnect, and with the countdown a
// line that counts the seconds to the hang-up. It stays in front of other windows and has no
// close box; Esc or a close by the window manager answers Continue. A connection that goes
// closes it (as Disconnect, with nothing left to hang up): it never offers a choice for a line
// that is down.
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
    void reject() override { answerWith(UsageLimitAnswer::Continue); }

private:
    void answerWith(UsageLimitAnswer answer);

    std::unique_ptr<Ui::UsageLimitDialog> m_ui;
    Countdown m_countdown;
    // Without the countdown the line is still watched once a second.
    QTimer m_lineWatch;
    UsageLimitAnswer m_answer = UsageLimitAnswer::Continue;
};

} // namespace taviro
