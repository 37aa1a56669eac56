/*
 * Runs the login dialog for a window that talks to the system service. run() shows the dialog and
 * blocks on it, and submit() sends what was typed to the service, accepting only on its ok.
 * cancel() asks the service to disconnect when the dialog counts down. runChange() wraps run() for
 * a supervisor-guarded change by setting m_change for one prompt. The forced login's seconds
 * arrive through showForcedLoginSeconds(), which updates or reopens the dialog, and lineWentDown()
 * closes a dialog that counts down.
 */
#include "users/ServiceLoginController.h"

#include "users/LoginDialog.h"

#include "prompts/Countdown.h"
#include "prompts/Prompts.h"
#include "service/SystemServiceClient.h"

namespace taviro {

ServiceLoginController::ServiceLoginController(SystemServiceClient& service, Prompts& prompts)
    : m_service(service)
    , m_prompts(prompts)
{}

ServiceLoginController::~ServiceLoginController() = default;

bool ServiceLoginController::run(Purpose purpose, bool countdown, const QString& name)
{
    // done() only asks the earlier dialog's loop to end. Being lower on the stack, that earlier
    // run() returns after this one.
    if (m_dialog) {
        // One login at a time: the latest question replaces one still open.
        m_dialog->done(QDialog::Rejected);
    }
    m_purpose = purpose;
    m_accepted = false;
    LoginDialog dialog(m_parentWindow);
    m_dialog = &dialog;
    const bool supervisor = purpose == Purpose::SupervisorPassword;
    dialog.setUp(supervisor, countdown, purpose == Purpose::ForcedLogin);
    if (!supervisor) {
        dialog.presetUser(name);
    }
    // Only the supervisor's prompt counts down here; the forced login's seconds come from the
    // service.
    if (supervisor && countdown) {
        m_countdown = std::make_unique<Countdown>([this] { return m_service.status().online; });
        connect(m_countdown.get(), &Countdown::ticked, &dialog, &LoginDialog::showSecondsLeft);
        // When the count ends, the dialog closes as refused; nothing is hung up from here.
        connect(m_countdown.get(), &Countdown::finished, &dialog,
                [&dialog] { dialog.done(QDialog::Rejected); });
        dialog.showSecondsLeft(m_countdown->secondsLeft());
        m_countdown->start();
    }
    connect(&dialog, &LoginDialog::okClicked, this, &ServiceLoginController::submit);
    connect(&dialog, &LoginDialog::cancelClicked, this, &ServiceLoginController::cancel);
    QMetaObject::invokeMethod(
        this, [this, &dialog] { emit dialogOpened(&dialog); }, Qt::QueuedConnection);
    dialog.exec();
    // The local countdown ends with the dialog.
    m_countdown.reset();
    dialog.clearPassword();
    m_dialog = nullptr;
    return m_accepted;
}

bool ServiceLoginController::runChange(const std::function<ServiceReply(const QString&)>& change)
{
    m_change = change;
    // This prompt has no countdown. submit calls m_change with the typed password instead of
    // asking the service to check it.
    const bool accepted = run(Purpose::SupervisorPassword, false);
    m_change = nullptr;
    return accepted;
}

void ServiceLoginController::showForcedLoginSeconds(int secondsLeft)
{
    if (m_dialog && m_purpose == Purpose::ForcedLogin) {
        // A forced-login dialog opened without a countdown gains the countdown area on the first
        // second the service sends.
        if (!m_dialog->countsDown()) {
            m_dialog->setUpCountdown(false);
        }
        m_dialog->showSecondsLeft(secondsLeft);
        return;
    }
    // At zero or below there is nothing left to reopen for.
    if (secondsLeft <= 0) {
        return;
    }
    // The countdown began before this window heard the request, or its dialog was closed: the
    // next second shows in it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Checked again when the queued call runs, so a dialog opened meanwhile is kept.
            // Queuing lets showForcedLoginSeconds return before run() blocks.
            if (!m_dialog) {
                run(Purpose::ForcedLogin, true);
            }
        },
        Qt::QueuedConnection);
}

void ServiceLoginController::lineWentDown()
{
    // Only a dialog that counts down threatens the line; others stay open.
    if (m_dialog && m_dialog->countsDown()) {
        m_dialog->done(QDialog::Rejected);
    }
}

void ServiceLoginController::submit()
{
    if (!m_dialog) {
        return;
    }
    // A pending change comes first. Otherwise the purpose picks between the supervisor's answer
    // and a user's login.
    const ServiceReply reply = m_change ? m_change(m_dialog->password())
                               : m_purpose == Purpose::SupervisorPassword
                                   ? m_service.answerSupervisor(m_dialog->password())
                                   : m_service.logIn(m_dialog->userName(), m_dialog->password());
    if (!reply.ok()) {
        // The box runs the event loop, in which the line may go and close this dialog.
        m_prompts.showMessage(PromptMessage(reply.message, MessageIcon::Exclamation));
        if (m_dialog && m_change && !reply.isPasswordRefused()) {
            // The password was taken and the change refused: typing it again changes nothing.
            m_dialog->done(QDialog::Rejected);
        } else if (m_dialog) {
            // A refused password is selected for retyping; any other refusal points at the name.
            reply.isPasswordRefused() ? m_dialog->focusPassword(true) : m_dialog->focusName();
        }
        return;
    }
    m_accepted = true;
    m_dialog->done(QDialog::Accepted);
}

void ServiceLoginController::cancel()
{
    if (!m_dialog) {
        return;
    }
    const bool disconnect = m_dialog->countsDown();
    m_dialog->done(QDialog::Rejected);
    // Disconnect is asked of the service only while it reports the line online. A failure is shown
    // after the dialog has already closed.
    if (disconnect && m_service.status().online) {
        const ServiceReply reply = m_service.disconnectActive();
        if (!reply.ok()) {
            m_prompts.showMessage(PromptMessage(reply.message, MessageIcon::Exclamation));
        }
    }
}

} // namespace taviro
