/*
 * Opens the options window once at a time, either on this program's own settings or, after
 * setServiceClient, on a copy of the system service's settings. The local path asks OptionsSession
 * whether it may open and builds the pages on the core's settings. The service path first has the
 * supervisor's password checked, copies the options section and one section per account, and
 * builds the pages on that copy; a file watcher sends each write to the service, and a last send
 * follows the close. Both paths end in runDialog, which adds, fills, shows and closes the pages.
 * m_dialog points at the window only while runDialog runs.
 */
#include "options/OptionsController.h"

#include "help/HelpPages.h"
#include "main/MainWindow.h"
#include "options/AccountSettingsPage.h"
#include "options/DefineUsersPage.h"
#include "options/OptionsDialog.h"
#include "options/PhoneTariffsPage.h"
#include "users/AddUserController.h"
#include "users/LoginController.h"
#include "users/ServiceLoginController.h"

#include "app/Application.h"
#include "options/IdentificationSwitch.h"
#include "options/OptionsSession.h"
#include "prompts/Prompts.h"
#include "service/ServiceSettingsCopy.h"
#include "service/ServiceUserDirectory.h"
#include "service/SystemServiceClient.h"
#include "storage/SettingsCatalogue.h"
#include "storage/settings/AccountSection.h"

#include "users/UserStore.h"

#include <QFileSystemWatcher>
#include <QScopeGuard>

namespace taviro {

OptionsController::OptionsController(Application& core, Prompts& prompts, MainWindow& window,
                                     AddUserController& addUser, LoginController& login,
                                     std::function<QStringList()> refreshAccounts, QObject* parent)
    : QObject(parent)
    , m_core(core)
    , m_prompts(prompts)
    , m_window(window)
    , m_addUser(addUser)
    , m_login(login)
    , m_refreshAccounts(std::move(refreshAccounts))
    , m_openHelp([] { return HelpPages::open(HelpPages::Options); })
{}

void OptionsController::setServiceClient(SystemServiceClient* service, ServiceLoginController* login)
{
    m_service = service;
    m_serviceLogin = login;
}

bool OptionsController::open()
{
    // A call made while the modal window is already running, for example from the toolbar during
    // exec, brings that window forward instead of building a second one, and counts as opened.
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return true;
    }
    // Once setServiceClient has given a service, every window edits the service's settings, never
    // this program's own.
    if (m_service) {
        return openThroughService();
    }
    OptionsSession session(m_core.supervision(), m_core.hooks());
    // When the session refuses, no page is built and the caller is told false.
    if (!session.mayOpen()) {
        return false;
    }
    OptionsDialog dialog(&m_window);
    UserStore localUsers(m_core.settings());
    DefineUsersPage users(ownUsers(localUsers), m_prompts, m_window, m_addUser);
    AccountSettingsPage accounts(m_core.settings(), m_prompts);
    PhoneTariffsPage tariffs(m_core.settings(), m_prompts);
    runDialog(dialog, {&users}, accounts, tariffs, m_refreshAccounts());
    // The session hears of the close only when the person closed the window, not when the program
    // did.
    if (dialog.closedByPerson()) {
        session.closed();
    }
    return true;
}

UsersPlace OptionsController::ownUsers(UserDirectory& directory)
{
    // The page reads the requirement live from supervision. The setter reports a failed switch and
    // then still updates the main window's user, User command and users from supervision and the
    // choice.
    return UsersPlace{m_core.settings(), directory, [this] { return m_core.supervision().usersEnabled(); },
                      [this](bool required) {
                          if (!IdentificationSwitch(m_core.settings(), m_core.supervision()).set(required)) {
                              m_prompts.showErrorReport(IdentificationSwitch::failedMessage());
                          }
                          m_window.setActiveUser(m_core.supervision().currentUser());
                          m_window.setCommandEnabled(MainWindow::Command::User, required);
                          m_window.setUsersEnabled(required);
                          return true;
                      },
                      [this](const QString& user) {
                          m_login.run(LoginController::Purpose::Login, false, user);
                      }};
}

UsersPlace OptionsController::serviceUsers(ServiceSettingsCopy& copy, ServiceUserDirectory& directory,
                                           bool& identified)
{
    // The lambdas hold `identified` and `directory` by reference, and both live on
    // openThroughService's stack, so this UsersPlace must not be used after that call returns.
    // `identified` changes only when the service accepts, so the page reads back what the service
    // holds.
    return UsersPlace{copy.store(), directory, [&identified] { return identified; },
                      [this, &directory, &identified](bool required) {
                          const ServiceReply reply =
                              m_service->setUserIdentification(required, directory.supervisorPassword());
                          if (!reply.ok()) {
                              m_prompts.showMessage(PromptMessage(reply.message, MessageIcon::Exclamation));
                              return false;
                          }
                          identified = required;
                          return true;
                      },
                      [this](const QString& user) {
                          m_serviceLogin->run(ServiceLoginController::Purpose::Login, false, user);
                      }};
}

void OptionsController::runDialog(OptionsDialog& dialog, const QList<OptionsPage*>& leadingPages,
                                  AccountSettingsPage& accounts, PhoneTariffsPage& tariffs,
                                  const QStringList& accountNames)
{
    // Set for the whole run, so open() raises this window and openDialog() returns it; the
    // QPointer is cleared again at the end.
    m_dialog = &dialog;
    // Connected before the pages are filled: accounts is filled before tariffs, and the tariff
    // page's fill lists the tariffs and emits the choices, so the account page receives them on
    // opening.
    connect(&tariffs, &PhoneTariffsPage::tariffChoicesChanged, &accounts,
            &AccountSettingsPage::setTariffChoices);
    // The tabs, and the order of filling and closing, follow this list: the leading pages, then
    // accounts, then tariffs.
    for (OptionsPage* page : leadingPages + QList<OptionsPage*>{&accounts, &tariffs}) {
        dialog.addPage(*page);
    }
    connect(&dialog, &OptionsDialog::helpRequested, this, &OptionsController::showHelp);

    for (OptionsPage* page : dialog.pages()) {
        page->fillPage();
    }
    // The account names are given only after every page has been filled.
    accounts.setAccounts(accountNames);
    // Queued so that it runs inside exec's event loop, once the window is shown; a direct emit
    // would come before the window exists on screen.
    QMetaObject::invokeMethod(
        this, [this, &dialog] { emit dialogOpened(&dialog); }, Qt::QueuedConnection);
    dialog.exec();

    // Runs after exec returns, so each page stores a field still being typed before the settings
    // are read back or sent.
    for (OptionsPage* page : dialog.pages()) {
        page->closePage();
    }
    m_dialog = nullptr;
}

bool OptionsController::openThroughService()
{
    // Without a checked password nothing is copied and open() reports false.
    const std::optional<QString> password = askServicePassword();
    if (!password) {
        return false;
    }
    // Refreshing also refills the main window's lists. The names decide what is copied: the
    // options section plus one section per account, so two accounts give three sections.
    const QStringList accountNames = m_refreshAccounts();
    QStringList sections{SettingsCatalogue::optionsSection()};
    for (const QString& account : accountNames) {
        sections.append(accountSection(account));
    }
    ServiceSettingsCopy copy;
    // A failed copy shows the service's message and opens no window.
    if (const ServiceReply reply = copy.copySections(*m_service, sections); !reply.ok()) {
        m_prompts.showMessage(PromptMessage(reply.message, MessageIcon::Exclamation));
        return false;
    }
    ServiceUserDirectory directory(*m_service, *password);
    bool identified = false;
    m_service->userIdentification(&identified);
    // Add User works on the service's users while the window is open; the guard hands it back its
    // own directory on every way out of this function after this point.
    m_addUser.setDirectory(&directory);
    const auto ownDirectoryAgain = qScopeGuard([this] { m_addUser.setDirectory(nullptr); });
    OptionsDialog dialog(&m_window);
    DefineUsersPage users(serviceUsers(copy, directory, identified), m_prompts, m_window, m_addUser);
    AccountSettingsPage accounts(copy.store(), m_prompts);
    PhoneTariffsPage tariffs(copy.store(), m_prompts);
    // Each change reaches the service as the page stores it, not only when the window closes.
    QFileSystemWatcher writes(copy.storeFiles());
    // Each time a page writes the copy's files, the changes go to the service with the password
    // checked above.
    connect(&writes, &QFileSystemWatcher::fileChanged, this,
            [this, &copy, &directory] { sendServiceChanges(copy, directory.supervisorPassword()); });
    runDialog(dialog, {&users}, accounts, tariffs, accountNames);
    // Disconnected before the last send, so that this send is the only one and no watcher call
    // runs after the copy is gone.
    writes.disconnect(this);
    sendServiceChanges(copy, directory.supervisorPassword());
    m_service->refresh();
    return true;
}

std::optional<QString> OptionsController::askServicePassword()
{
    std::optional<QString> given;
    // runChange shows the login prompt and calls this checker with each entry. `given` is set only
    // by an entry the service accepts, and it is returned only when the prompt was accepted;
    // otherwise the result is empty.
    const bool accepted = m_serviceLogin->runChange([this, &given](const QString& typed) {
        const ServiceReply reply = m_service->checkSupervisorPassword(typed);
        if (reply.ok()) {
            given = typed;
        }
        return reply;
    });
    return accepted ? given : std::nullopt;
}

void OptionsController::sendServiceChanges(ServiceSettingsCopy& copy, const QString& password)
{
    // A refusal's message box runs the event loop, where the next write may come.
    if (m_sending) {
        return;
    }
    m_sending = true;
    // sendChanges hands each change to this callback, which passes it to the service with the
    // supervisor's password; the callback's reply decides whether that change is listed as
    // refused.
    const QList<ServiceSettingsCopy::Refusal> refusals =
        copy.sendChanges([this, &password](const ServiceSettingsCopy::Change& change) {
            return m_service->setSetting(change.section, change.name, change.value, password);
        });
    m_sending = false;
    // When every change was stored, nothing is shown.
    if (refusals.isEmpty()) {
        return;
    }
    QStringList lines;
    for (const ServiceSettingsCopy::Refusal& refusal : refusals) {
        // Each refusal becomes one line of name, section and the service's message, or its error
        // name when the message is empty.
        lines.append(
            tr("%1 (%2): %3")
                .arg(refusal.change.name, refusal.change.section,
                     refusal.reply.message.isEmpty() ? refusal.reply.errorName : refusal.reply.message));
    }
    m_prompts.showMessage(PromptMessage(tr("The system's Taviro service did not store these changes:") +
                                            QStringLiteral("\n\n") + lines.join(QLatin1Char('\n')),
                                        MessageIcon::Exclamation));
}

OptionsDialog* OptionsController::openDialog() const
{
    return m_dialog;
}

void OptionsController::showHelp()
{
    // m_openHelp opens the options help page unless a test replaced it; when it reports false, the
    // person is told the page did not open.
    if (!m_openHelp()) {
        m_prompts.inform(HelpPages::notOpenedMessage(HelpPages::Options));
    }
}

} // namespace taviro
