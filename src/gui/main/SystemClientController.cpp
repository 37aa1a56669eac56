/*
 * Makes the main window a front end to the system service. The constructor wires window requests
 * to service calls, and service signals back to window updates and dialogs. It also points the
 * history model at the service, both for its pages and for which row is running. loadWindow then
 * fills everything once. The service's calls return their reply directly: connect and disconnect
 * mark the window busy around the call, report a failed reply and ask for a refresh. Database
 * commands that change the log go through the login controller, which gets the supervisor's
 * password before running the given call.
 */
#include "main/SystemClientController.h"

#include "main/MainWindow.h"
#include "main/ServiceWatchController.h"
#include "users/ServiceLoginController.h"

#include "app/Application.h"
#include "maintenance/DatabaseCommands.h"
#include "models/HistoryModel.h"
#include "net/ConnectionLayer.h"
#include "prompts/Prompts.h"
#include "service/SystemServiceClient.h"
#include "storage/usagelog/UsageLogError.h"
#include "users/Supervision.h"

#include <QTextStream>

#include <exception>

namespace taviro {

SystemClientController::SystemClientController(MainWindow& window, HistoryModel& history, Application& core,
                                               Prompts& prompts, SystemServiceClient& service,
                                               ServiceLoginController& login, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_history(history)
    , m_core(core)
    , m_prompts(prompts)
    , m_service(service)
    , m_login(login)
{
    bindWindow();
    bindService();
    // The history is the service's log, a page at a time by its key.
    m_history.readPagesFrom([this](const std::optional<SessionKey>& before, int limit) {
        // The model's page key and page size go to the service unchanged, and the service's rows
        // come back as the page.
        return m_service.historyBefore(before, limit);
    });
    // The service's running session, shown in bold as the window's own.
    m_history.takeRunningRowFrom([this]() -> std::optional<SessionKey> {
        const StatusFigures& status = m_service.status();
        // There is no running row while offline or before the service reports a valid start.
        // Otherwise the row's key is the start's date and time.
        if (!status.online || !status.sessionStart.isValid()) {
            return std::nullopt;
        }
        return SessionKey{status.sessionStart.date(), status.sessionStart.time()};
    });
}

QString SystemClientController::recordedBySystemServiceText()
{
    return tr("Recorded by the system's Taviro service.");
}

QString SystemClientController::systemServiceStoppedText()
{
    return tr("The system's Taviro service has stopped.");
}

void SystemClientController::loadWindow()
{
    try {
        // The same machine: the entries this program's connection layer lists are the service's.
        m_window.setAccounts(m_core.connection().listEntries());
    } catch (const std::exception&) {
        // The account list stays empty; the running session still shows its account.
    }
    const QString user = m_service.currentUser();
    // An empty user from the service is shown as Supervision::World.
    m_window.setActiveUser(user.isEmpty() ? Supervision::World : user);
    // The headline comes first, then the session and the history, through the same handlers the
    // service's signals call later.
    showService(m_service.serviceRuns());
    showSession();
    fillHistory();
}

void SystemClientController::bindWindow()
{
    connect(&m_window, &MainWindow::connectRequested, this, &SystemClientController::connectTo);
    connect(&m_window, &MainWindow::disconnectRequested, this, &SystemClientController::disconnect);
    // Choosing an account goes straight to the service, without passing through this controller.
    connect(&m_window, &MainWindow::accountChosen, &m_service, &SystemServiceClient::showAccount);
    connect(&m_window, &MainWindow::userRequested, this, &SystemClientController::logIn);
    connect(&m_window, &MainWindow::addMissedSessionRequested, this,
            [this] { m_prompts.inform(missedSessionsRefusedText()); });
}

void SystemClientController::bindService()
{
    connect(&m_service, &SystemServiceClient::refreshed, this, &SystemClientController::showSession);
    connect(&m_service, &SystemServiceClient::sessionChanged, this, &SystemClientController::fillHistory);
    connect(&m_service, &SystemServiceClient::serviceRunsChanged, this, &SystemClientController::showService);
    connect(&m_service, &SystemServiceClient::currentUserChanged, &m_window, &MainWindow::setActiveUser);
    connect(&m_service, &SystemServiceClient::usersRequiredRead, this, [this](bool required) {
        // The flag is remembered so that showService can apply it when the service runs again.
        // While the service is stopped, the command stays off even if users are required.
        m_usersRequired = required;
        m_window.setCommandEnabled(MainWindow::Command::User, required && m_service.serviceRuns());
    });
    connect(
        &m_service, &SystemServiceClient::warning, this, [this](const QString& title, const QString& text) {
            m_prompts.showMessage(PromptMessage(text, MessageIcon::Exclamation, MessageButtons::Ok, title));
        });
    connect(&m_service, &SystemServiceClient::usageLimitQuestion, this,
            &SystemClientController::askUsageLimit);
    connect(&m_service, &SystemServiceClient::loginRequested, this,
            [this] { m_login.run(ServiceLoginController::Purpose::ForcedLogin, false); });
    connect(&m_service, &SystemServiceClient::forcedLoginCountdown, &m_login,
            &ServiceLoginController::showForcedLoginSeconds);
    connect(&m_service, &SystemServiceClient::supervisorQuestion, this, [this](bool countdown) {
        m_login.run(ServiceLoginController::Purpose::SupervisorPassword, countdown);
    });
}

void SystemClientController::showSession()
{
    const StatusFigures& status = m_service.status();
    ServiceWatchController::showStatus(m_window, status);
    // Every refresh marks the running row again, because a session may have started or ended since
    // the last one.
    m_history.markCurrentSessionRow();
    if (!status.online) {
        // This is called on every refresh that finds the line down, not only on the change.
        m_login.lineWentDown();
    }
}

void SystemClientController::fillHistory()
{
    try {
        m_history.fillHistoryList();
    } catch (const UsageLogError& error) {
        QTextStream(stderr) << QStringLiteral("Taviro: the history list cannot be read: ") << error.message()
                            << '\n';
    }
}

void SystemClientController::showService(bool runs)
{
    if (runs) {
        m_window.setServiceClient(recordedBySystemServiceText(),
                                  tr("It keeps the usage log and enforces the limits for everyone on this "
                                     "computer; this window shows its figures and passes on what you ask."));
        // Running again, "User..." follows the last flag the service sent.
        m_window.setCommandEnabled(MainWindow::Command::User, m_usersRequired);
    } else {
        // Stopped, the window shows the watching line with this service's texts instead of the
        // client line.
        m_window.setWatching(systemServiceStoppedText(),
                             tr("Nothing is being recorded. These are the figures it reported last; "
                                "an administrator can start it again."));
    }
}

void SystemClientController::connectTo(const QString& entry)
{
    // An empty entry means no account is chosen, so nothing is sent to the service.
    if (entry.isEmpty()) {
        m_prompts.inform(tr("Choose an account to connect to."));
        return;
    }
    // The reply comes back only when the service answers, so the window stays busy for that time.
    // The refresh afterwards, on failure or success alike, brings the status up to date.
    m_window.setBusy(true);
    const ServiceReply reply = m_service.connectTo(entry);
    m_window.setBusy(false);
    tellFailure(reply);
    m_service.refresh();
}

void SystemClientController::disconnect()
{
    m_window.setBusy(true);
    const ServiceReply reply = m_service.disconnectActive();
    m_window.setBusy(false);
    tellFailure(reply);
    m_service.refresh();
}

void SystemClientController::logIn()
{
    m_login.run(ServiceLoginController::Purpose::Login, false);
}

void SystemClientController::runDatabaseCommand(DatabaseMenu::Item item)
{
    switch (item) {
    case DatabaseMenu::Backup:
        // The login controller gets the supervisor's password and passes it to the given call.
        m_login.runChange([this](const QString& password) { return m_service.backup(password); });
        return;
    case DatabaseMenu::Repair:
        m_login.runChange([this](const QString& password) { return m_service.repair(password); });
        return;
    case DatabaseMenu::RemoveObsolete:
        // The cut-off date is asked before the password, and cancelling it ends the command with
        // nothing sent.
        if (const std::optional<QDate> cutOff = m_core.databaseCommands().askObsoleteCutOff()) {
            m_login.runChange([this, cutOff](const QString& password) {
                return m_service.removeObsolete(*cutOff, password);
            });
        }
        return;
    case DatabaseMenu::Restore:
        // Restoring loses the records made since the backup, so it needs an explicit Ok before the
        // password is asked.
        if (m_prompts.showMessage(PromptMessage(restoreQuestionText(), MessageIcon::Question,
                                                MessageButtons::OkCancel)) == MessageAnswer::Ok) {
            m_login.runChange([this](const QString& password) { return m_service.restore(password); });
        }
        return;
    case DatabaseMenu::Location:
    case DatabaseMenu::OpenNew:
        // Location and Open New fall through to the message below, because every other item has
        // already returned.
        break;
    }
    m_prompts.inform(serviceKeepsTheLogText());
}

QString SystemClientController::missedSessionsRefusedText()
{
    return tr("The system's Taviro service keeps the usage log for everyone on this computer, and records "
              "every connection whoever is logged in: a missed session cannot be added to it from here.");
}

QString SystemClientController::restoreQuestionText()
{
    return tr("The system's Taviro service will replace its usage log by the log's last backup.  Records "
              "made since that backup are lost.  Continue?");
}

QString SystemClientController::serviceKeepsTheLogText()
{
    return tr("The system's Taviro service keeps the usage log: only an administrator can change which "
              "log it keeps.");
}

void SystemClientController::askUsageLimit(const QString& title, const QString& text, bool countdown)
{
    UsageLimitRequest request;
    request.title = title;
    request.message = text;
    request.countdown = countdown;
    // Read from the service each time it is called, so the prompt sees the current line state and
    // not the one at the moment the question came.
    request.stillOnline = [this] {
        return m_service.status().online;
    };
    const std::optional<UsageLimitAnswer> answer = m_prompts.askUsageLimit(request);
    if (!answer) {
        // The dialog is open already: the service took the first answer.
        return;
    }
    // Continue becomes true, and any other answer becomes false.
    const ServiceReply reply = m_service.answerUsageLimit(*answer == UsageLimitAnswer::Continue);
    tellFailure(reply);
}

void SystemClientController::tellFailure(const ServiceReply& reply)
{
    if (!reply.ok()) {
        // The service's message is preferred; without one, the error's name is shown.
        m_prompts.showMessage(PromptMessage(reply.message.isEmpty() ? reply.errorName : reply.message,
                                            MessageIcon::Exclamation));
    }
}

} // namespace taviro
