#include "options/OptionsController.h"

#include "help/HelpPages.h"
#include "main/MainWindow.h"
#include "options/AccountSettingsPage.h"
#include "options/DefineUsersPage.h"
#include "options/OptionsDialog.h"
#include "options/PhoneTariffsPage.h"

#include "app/Application.h"
#include "options/OptionsSession.h"
#include "prompts/Prompts.h"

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

bool OptionsController::open()
{
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return true;
    }
    OptionsSession session(m_core.supervision(), m_core.hooks());
    if (!session.mayOpen()) {
        return false;
    }
    OptionsDialog dialog(&m_window);
    m_dialog = &dialog;
    DefineUsersPage users(m_core, m_prompts, m_window, m_addUser, m_login);
    AccountSettingsPage accounts(m_core.settings(), m_prompts);
    PhoneTariffsPage tariffs(m_core.settings(), m_prompts);
    connect(&tariffs, &PhoneTariffsPage::tariffChoicesChanged, &accounts,
            &AccountSettingsPage::setTariffChoices);
    for (OptionsPage* page : std::initializer_list<OptionsPage*>{&users, &accounts, &tariffs}) {
        dialog.addPage(*page);
    }
    connect(&dialog, &OptionsDialog::helpRequested, this, &OptionsController::showHelp);

    for (OptionsPage* page : dialog.pages()) {
        page->fillPage();
    }
    accounts.setAccounts(m_refreshAccounts());
    QMetaObject::invokeMethod(
        this, [this, &dialog] { emit dialogOpened(&dialog); }, Qt::QueuedConnection);
    dialog.exec();

    for (OptionsPage* page : dialog.pages()) {
        page->closePage();
    }
    const bool closedByPerson = dialog.closedByPerson();
    m_dialog = nullptr;
    if (closedByPerson) {
        session.closed();
    }
    return true;
}

OptionsDialog* OptionsController::openDialog() const
{
    return m_dialog;
}

void OptionsController::showHelp()
{
    if (!m_openHelp()) {
        m_prompts.inform(HelpPages::notOpenedMessage(HelpPages::Options));
    }
}

} // namespace taviro
