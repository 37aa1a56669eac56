#pragma once

#include "users/LoginController.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace taviro {

class Countdown;
class LoginDialog;
class Prompts;
class SystemServiceClient;
struct ServiceReply;

// The login dialog of a window that is the system service's client: a user's login, the login
// the service asks for when a session starts with nobody logged in, and the supervisor's password
// the service asks for; the answers are checked by the service. Its countdowns are the service's
// (the seconds shown are the ones it sends): closing the dialog or ending the program stops none.
class ServiceLoginController : public QObject
{
    Q_OBJECT

public:
    using Purpose = LoginController::Purpose;

    ServiceLoginController(SystemServiceClient& service, Prompts& prompts);
    ~ServiceLoginController() override;

    void setParentWindow(QWidget* window) { m_parentWindow = window; }

    // True when the service took the login or the supervisor's password. `name` fills in the
    // user's name of a user's login.
    bool run(Purpose purpose, bool countdown, const QString& name = QString());
    // The supervisor's prompt for a change the person asked for: `change` is called with the
    // password typed, until the service takes it or the prompt is cancelled. True when it took it.
    bool runChange(const std::function<ServiceReply(const QString& supervisorPassword)>& change);
    // A second of the service's forced login: the dialog shows it, and opens for it when closed.
    void showForcedLoginSeconds(int secondsLeft);
    // The line went: a dialog that threatened to hang it up has nothing left to ask.
    void lineWentDown();

    LoginDialog* openDialog() const { return m_dialog; }

signals:
    void dialogOpened(taviro::LoginDialog* dialog);

private:
    void submit();
    void cancel();

    SystemServiceClient& m_service;
    Prompts& m_prompts;
    QPointer<QWidget> m_parentWindow;
    QPointer<LoginDialog> m_dialog;
    // The supervisor's question sends no seconds: the dialog counts the service's 30 itself.
    std::unique_ptr<Countdown> m_countdown;
    std::function<ServiceReply(const QString&)> m_change;
    Purpose m_purpose = Purpose::Login;
    bool m_accepted = false;
};

} // namespace taviro
