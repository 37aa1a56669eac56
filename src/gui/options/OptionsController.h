#pragma once

#include "options/UsersPlace.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace taviro {

class AccountSettingsPage;
class AddUserController;
class Application;
class LoginController;
class MainWindow;
class OptionsDialog;
class OptionsPage;
class PhoneTariffsPage;
class Prompts;
class ServiceLoginController;
class ServiceSettingsCopy;
class ServiceUserDirectory;
class UserDirectory;
class SystemServiceClient;

// Opens the options window from the toolbar: behind the supervisor's password while users must
// identify themselves, filled afresh each time, and on closing the limits are checked and the
// cost worked out in full with what was changed.
class OptionsController : public QObject
{
    Q_OBJECT

public:
    // `refreshAccounts` refills the main window's lists of accounts and returns the accounts.
    OptionsController(Application& core, Prompts& prompts, MainWindow& window, AddUserController& addUser,
                      LoginController& login, std::function<QStringList()> refreshAccounts,
                      QObject* parent = nullptr);

    // From now on the window edits the system service's settings: the supervisor's password is
    // asked once a window and checked by the service, which stores every change.
    void setServiceClient(SystemServiceClient* service, ServiceLoginController* login);

    // False when the supervisor's password was wanted and not given.
    bool open();
    // The window while it is open (tests answer it through its widgets).
    OptionsDialog* openDialog() const;
    // Seam for tests: how the help page is opened.
    void setHelpOpener(std::function<bool()> opener) { m_openHelp = std::move(opener); }

signals:
    // The window has just been shown.
    void dialogOpened(taviro::OptionsDialog* dialog);

private:
    bool openThroughService();
    // The Define Users page's users: this program's own, or the service's.
    UsersPlace ownUsers(UserDirectory& directory);
    UsersPlace serviceUsers(ServiceSettingsCopy& copy, ServiceUserDirectory& directory, bool& identified);
    // The supervisor's password, checked by the service; empty when it was not given.
    std::optional<QString> askServicePassword();
    void sendServiceChanges(ServiceSettingsCopy& copy, const QString& password);
    // Shows the pages until the window is closed; the account and tariff pages come last.
    void runDialog(OptionsDialog& dialog, const QList<OptionsPage*>& leadingPages,
                   AccountSettingsPage& accounts, PhoneTariffsPage& tariffs, const QStringList& accountNames);
    void showHelp();

    Application& m_core;
    Prompts& m_prompts;
    MainWindow& m_window;
    AddUserController& m_addUser;
    LoginController& m_login;
    std::function<QStringList()> m_refreshAccounts;
    std::function<bool()> m_openHelp;
    QPointer<OptionsDialog> m_dialog;
    SystemServiceClient* m_service = nullptr;
    ServiceLoginController* m_serviceLogin = nullptr;
    bool m_sending = false;
};

} // namespace taviro
