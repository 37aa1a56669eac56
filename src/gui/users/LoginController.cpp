/*
 * Drives every login question on the desktop: run() shows the dialog directly, and runNotified()
 * first asks through a desktop notification and may then hand over to the same dialog. Both close
 * any question still open, set the purpose and may start a Countdown. When the countdown finishes,
 * the question either closes (the line went) or RepeatedHangUp starts, and RepeatedHangUp's
 * lineDown closes whatever is open. OK goes to submit(), which checks the name and password
 * through UserLogin and the shared LoginThrottle. Cancel goes to cancel(), which hangs up when the
 * dialog counts down, and runDialog() tears the countdown and timers down once exec() returns.
 */
#include "users/LoginController.h"

#include "users/LoginDialog.h"

#include "app/Application.h"
#include "prompts/Countdown.h"
#include "prompts/CountdownNotification.h"
#include "prompts/Prompts.h"
#include "users/UserLogin.h"
#include "users/UserStore.h"

namespace taviro {

const QString LoginController::LogInKey = QStringLiteral("log-in");
const QString LoginController::DisconnectKey = QStringLiteral("disconnect");

LoginController::LoginController(Application& core, Prompts& prompts,
                                 std::function<void(const QString& why)> hangUp)
    : m_core(core)
    , m_prompts(prompts)
    , m_hangUp(std::move(hangUp))
    , m_throttle(core.clock())
    , m_repeatedHangUp([this] { return online(); },
                       [this] {
                           // The purpose is read at each hang-up, so the same object gives the
                           // right reason for a supervisor question and for a login.
                           m_hangUp(m_purpose == Purpose::SupervisorPassword
                                        ? tr("The Supervisor password was not given within the time limit.")
                                        : tr("Nobody logged in within the time limit."));
                       })
{
    // While a throttled attempt waits, this timer refreshes the notice each second length and
    // resubmits once the wait is over.
    connect(&m_waitTimer, &QTimer::timeout, this, &LoginController::showWait);
    // Once the repeated hang-ups have brought the line down, the question has nothing left to
    // threaten and is closed, the dialog as rejected.
    connect(&m_repeatedHangUp, &RepeatedHangUp::lineDown, this, [this] {
        if (m_dialog) {
            m_dialog->done(QDialog::Rejected);
        }
        if (m_notified) {
            m_notified->quit();
        }
    });
}

LoginController::~LoginController() = default;

void LoginController::closeOpenQuestion()
{
    if (m_dialog) {
        m_dialog->done(QDialog::Rejected);
    }
    if (m_notified) {
        m_notified->quit();
    }
}

void LoginController::startCountdown()
{
    // The predicate lets the countdown see the line. Assigning here destroys any earlier countdown
    // together with its connections.
    m_countdown = std::make_unique<Countdown>([this] { return online(); });
    m_countdown->setSecondLength(m_secondLengthMs);
    connect(m_countdown.get(), &Countdown::finished, this, &LoginController::countdownFinished);
    m_countdown->start();
}

bool LoginController::run(Purpose purpose, bool countdown, const QString& name)
{
    // One login at a time; a forced login replaces one that is still open.
    closeOpenQuestion();
    m_purpose = purpose;
    m_accepted = false;
    if (countdown) {
        startCountdown();
    }
    return runDialog(name);
}

std::optional<bool> LoginController::runNotified(DesktopNotifications& notifications,
                                                 const std::function<void()>& showWindow)
{
    closeOpenQuestion();
    m_purpose = Purpose::ForcedLogin;
    m_accepted = false;
    startCountdown();
    // The notification is given the running countdown, the same one that runDialog later shows if
    // Log In is pressed.
    CountdownNotification question(
        notifications,
        {tr("Taviro User Login"),
         LoginDialog::tr("Your Internet Supervisor requires you to login within a time limit to continue:"),
         {{LogInKey, tr("Log In")}, {DisconnectKey, tr("Disconnect")}}},
        *m_countdown);
    // Without a notification the countdown is dropped, and the empty result leaves the caller to
    // show something else.
    if (!question.show()) {
        m_countdown.reset();
        return std::nullopt;
    }
    // This local loop blocks like exec(). Through m_notified, countdownFinished and lineDown can
    // end it.
    QEventLoop wait;
    m_notified = &wait;
    // The key of the button pressed; none when the question ended otherwise (the line went, the
    // program is ending).
    QString pressed;
    connect(&question, &CountdownNotification::actionInvoked, &wait, [&](const QString& key) {
        // Once the time is up the line goes whatever is pressed.
        if (m_repeatedHangUp.isActive()) {
            return;
        }
        pressed = key;
        wait.quit();
    });
    wait.exec();
    m_notified = nullptr;
    question.close();
    // True only while the countdown still runs, so a press that arrives after it ended opens
    // nothing and hangs up nothing.
    const bool stillAsking = m_countdown && m_countdown->isRunning();
    // Log In keeps the countdown alive: runDialog shows its remaining seconds and takes over
    // resetting it.
    if (pressed == LogInKey && stillAsking) {
        showWindow();
        return runDialog(QString());
    }
    m_repeatedHangUp.stop();
    m_countdown.reset();
    // Disconnect passes an empty reason, which is how hangUp learns the person chose it.
    if (pressed == DisconnectKey && stillAsking && online()) {
        m_hangUp({});
    }
    return false;
}

bool LoginController::runDialog(const QString& name)
{
    // The dialog lives on this stack frame. m_dialog is a QPointer, so handlers that run after the
    // dialog is gone see null.
    LoginDialog dialog(m_parentWindow);
    m_dialog = &dialog;
    const bool supervisor = m_purpose == Purpose::SupervisorPassword;
    // The countdown area appears only when a countdown exists, so a dialog opened from runNotified
    // keeps the notification's seconds.
    dialog.setUp(supervisor, m_countdown != nullptr, m_purpose == Purpose::ForcedLogin);
    if (!supervisor) {
        dialog.presetUser(name);
    }
    if (m_countdown) {
        dialog.showSecondsLeft(m_countdown->secondsLeft());
        connect(m_countdown.get(), &Countdown::ticked, &dialog, &LoginDialog::showSecondsLeft);
    }
    connect(&dialog, &LoginDialog::okClicked, this, &LoginController::submit);
    connect(&dialog, &LoginDialog::cancelClicked, this, &LoginController::cancel);
    // Queued, so dialogOpened fires from inside exec()'s event loop once the dialog is showing.
    QMetaObject::invokeMethod(
        this, [this, &dialog] { emit dialogOpened(&dialog); }, Qt::QueuedConnection);
    dialog.exec();
    // Whatever closed the dialog, the wait timer, the hang-up repeats and the countdown end with
    // it, and the typed password is cleared.
    m_waitTimer.stop();
    m_repeatedHangUp.stop();
    m_countdown.reset();
    dialog.clearPassword();
    m_dialog = nullptr;
    if (supervisor) {
        // Written whether or not the password was given: false after a cancel or a refusal.
        m_core.supervision().setSupervisorConfirmed(m_accepted);
    }
    return m_accepted;
}

bool LoginController::online() const
{
    return m_core.monitor().isOnline();
}

void LoginController::submit()
{
    if (!m_dialog) {
        return;
    }
    // The store is read afresh from the settings on each attempt. The throttle belongs to the
    // controller, so wrong passwords count across dialogs.
    UserStore store(m_core.settings());
    const LoginAnswer answer =
        UserLogin(store, m_throttle)
            .submit(m_dialog->userName(), m_dialog->password(), m_purpose == Purpose::SupervisorPassword);
    // A dialog of the answer runs the event loop, in which the countdown may close this one.
    switch (answer.kind) {
    case LoginAnswer::Kind::Incomplete:
        m_prompts.inform(answer.message);
        if (m_dialog) {
            // focusName says which field still lacks an answer.
            answer.focusName ? m_dialog->focusName() : m_dialog->focusPassword(false);
        }
        return;
    case LoginAnswer::Kind::Wait:
        // The attempt is held back: the dialog shows the wait and disables OK, and each timer tick
        // calls showWait until the throttle lets the fields be resubmitted as they stand then.
        showWait();
        m_waitTimer.start(m_secondLengthMs);
        return;
    case LoginAnswer::Kind::Refused:
        m_prompts.inform(answer.message);
        if (m_dialog) {
            m_dialog->focusPassword(true);
        }
        return;
    case LoginAnswer::Kind::SupervisorConfirmed:
        break;
    case LoginAnswer::Kind::UserLoggedIn:
        m_core.sessionLogin().logIn(answer.user, m_purpose == Purpose::ForcedLogin);
        break;
    }
    m_accepted = true;
    m_dialog->done(QDialog::Accepted);
}

void LoginController::showWait()
{
    // Called on each tick. With the dialog gone, only the timer check below still acts.
    const int seconds = m_throttle.secondsToWait();
    if (m_dialog) {
        m_dialog->showWait(seconds);
    }
    // Only a wait started by submit resubmits; a call while the timer is idle just updates the
    // notice.
    if (seconds <= 0 && m_waitTimer.isActive()) {
        // The wait is over: the attempt that was held back is checked now.
        m_waitTimer.stop();
        submit();
    }
}

void LoginController::cancel()
{
    if (!m_dialog) {
        return;
    }
    // Cancel means Disconnect only when the dialog shows a countdown, so this is read before
    // done() closes it.
    const bool disconnect = m_dialog->countsDown();
    m_accepted = false;
    m_dialog->done(QDialog::Rejected);
    if (disconnect && online()) {
        m_hangUp({});
    }
}

void LoginController::countdownFinished(bool expired)
{
    // A countdown that finishes after its question has closed does nothing.
    if (!m_dialog && !m_notified) {
        return;
    }
    if (!expired) {
        // The line went while the question waited.
        closeOpenQuestion();
        return;
    }
    if (m_dialog) {
        m_dialog->showSecondsLeft(0);
    }
    // The repeats use the countdown's second length, which tests shorten.
    m_repeatedHangUp.setSecondLength(m_secondLengthMs);
    m_repeatedHangUp.start();
}

} // namespace taviro
