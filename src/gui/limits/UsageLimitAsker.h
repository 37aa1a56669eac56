#pragma once

#include "prompts/UsageLimitRequest.h"

#include <QPointer>

#include <optional>

namespace taviro {

class MainWindow;
class UsageLimitDialog;

// Shows the usage-limit dialog over the main window: a window hidden in the tray comes back for
// it and goes back to the tray once it is answered. One dialog at a time.
class UsageLimitAsker
{
public:
    explicit UsageLimitAsker(MainWindow* window = nullptr);

    void setWindow(MainWindow* window);
    // Nobody can see a dialog (no screen): the request is written to standard error and answered
    // as the headless program answers it.
    void setUnattended(bool unattended) { m_unattended = unattended; }
    // How long a second of the countdown lasts; tests shorten it.
    void setSecondLength(int milliseconds) { m_secondLengthMs = milliseconds; }

    // Nothing when the dialog is open already.
    std::optional<UsageLimitAnswer> ask(const UsageLimitRequest& request);

    // The dialog while it is open (tests answer it through its buttons).
    UsageLimitDialog* openDialog() const;

private:
    QPointer<MainWindow> m_window;
    QPointer<UsageLimitDialog> m_open;
    bool m_asking = false;
    bool m_unattended = false;
    int m_secondLengthMs = 1000;
};

} // namespace taviro
