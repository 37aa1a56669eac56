#pragma once

#include "users/LoginDialog.h"

#include "session/RepeatedHangUp.h"
#include "users/LoginThrottle.h"

#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace taviro {

class Application;
class Countdown;
class DesktopNotifications;
class Prompts;

// Runs the login dialog in one of its three set-ups and acts on the answers: a user logs in (a
// login forced on going online takes the whole session, any other splits a running one), or the
// supervisor gives the password for a guarded action. Under a countdown the line is hung up when
// the time runs out, again each second until it is down, and the dialog closes once the line is
// gone. Wrong passwords in a row make further attempts wait, and the dialog shows the wait.
class LoginController : public QObject
{
    Q_OBJECT

public:
    enum class Purpose
    {
        Login,
        ForcedLogin,
        SupervisorPassword
    };

    static const QString LogInKey;
    static const QString DisconnectKey;

    // `hangUp` is told why: empty when the person chose Disconnect.
    LoginController(Application& core, Prompts& prompts, std::function<void(const QString& why)> hangUp);
    ~LoginController() override;

    void setParentWindow(QWidget* window) { m_parentWindow = window; }
    // How long a second of the countdown lasts; tests shorten it.
    void setSecondLength(int milliseconds) { m_secondLengthMs = milliseconds; }

    // True when a user logged in, or the supervisor's password was given. `name` presets the
    // user's name of an ordinary login.
    bool run(Purpose purpose, bool countdown, const QString& name = QString());
    // The login forced on going online, with its countdown, while nobody sees the window: a
    // notification first, whose Log In opens the dialog (by `showWindow`) with the seconds that
    // are left and whose Disconnect hangs up. Nothing when no notification could be shown.
    std::optional<bool> runNotified(DesktopNotifications& notifications,
                                    const std::function<void()>& showWindow);

    // The dialog while it is open (tests answer it through its widgets).
    LoginDialog* openDialog() const { return m_dialog; }

signals:
    // A dialog has just been shown.
    void dialogOpened(taviro::LoginDialog* dialog);

private:
    // A question still open gives way to the new one.
    void closeOpenQuestion();
    void startCountdown();
    bool runDialog(const QString& name);
    void submit();
    void cancel();
    void countdownFinished(bool expired);
    void showWait();
    bool online() const;

    Application& m_core;
    Prompts& m_prompts;
    std::function<void(const QString& why)> m_hangUp;
    LoginThrottle m_throttle;
    QPointer<QWidget> m_parentWindow;
    QPointer<LoginDialog> m_dialog;
    // The wait for an answer to the notification, while it is shown.
    QPointer<QEventLoop> m_notified;
    std::unique_ptr<Countdown> m_countdown;
    QTimer m_waitTimer;
    RepeatedHangUp m_repeatedHangUp;
    Purpose m_purpose = Purpose::Login;
    bool m_accepted = false;
    int m_secondLengthMs = 1000;
};

} // namespace taviro
