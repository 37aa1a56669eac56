#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

namespace taviro {

class AddUserController;
class Application;
class LoginController;
class MainWindow;
class OptionsDialog;
class Prompts;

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
    void showHelp();

    Application& m_core;
    Prompts& m_prompts;
    MainWindow& m_window;
    AddUserController& m_addUser;
    LoginController& m_login;
    std::function<QStringList()> m_refreshAccounts;
    std::function<bool()> m_openHelp;
    QPointer<OptionsDialog> m_dialog;
};

} // namespace taviro
