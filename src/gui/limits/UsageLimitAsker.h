#pragma once

#include "prompts/UsageLimitRequest.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace taviro {

class DesktopNotifications;
class MainWindow;
class UsageLimitDialog;

// Shows the usage-limit dialog over the main window: a window hidden in the tray comes back for
// it and goes back to the tray once it is answered, unless the desktop shows notifications: then
// the question is a notification and the window stays hidden. One question at a time.
class UsageLimitAsker
{
public:
    explicit UsageLimitAsker(MainWindow* window = nullptr);
    ~UsageLimitAsker();
    UsageLimitAsker(const UsageLimitAsker&) = delete;
    UsageLimitAsker& operator=(const UsageLimitAsker&) = delete;

    // Where a hidden window's questions go; nothing keeps them to the dialog. Not owned.
    void setNotifications(DesktopNotifications* notifications) { m_notifications = notifications; }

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
    DesktopNotifications* m_notifications = nullptr;
    QPointer<UsageLimitDialog> m_open;
    bool m_asking = false;
    bool m_unattended = false;
    int m_secondLengthMs = 1000;
};

} // namespace taviro
