#pragma once

#include "options/OptionsPage.h"

#include "options/AccountOptions.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace Ui {
class AccountSettingsPage;
}

namespace taviro {

class BillingPage;
class Prompts;
class SettingsStore;
class UsageWarningsPage;

// The "Account Settings" tab: choose an account, then its start of month, its limits and
// warnings, and its billing, on two inner tabs.
class AccountSettingsPage : public QWidget, public OptionsPage
{
    Q_OBJECT

public:
    AccountSettingsPage(SettingsStore& settings, Prompts& prompts, QWidget* parent = nullptr);
    ~AccountSettingsPage() override;

    QWidget* pageWidget() override { return this; }
    QString pageTitle() const override;
    void fillPage() override;
    void closePage() override;

    // The accounts, as the main window lists them.
    void setAccounts(const QStringList& accounts);
    void setTariffChoices(const QStringList& choices);

private:
    void chooseAccount(const QString& account);
    void showAccountWidgets(bool shown);

    std::unique_ptr<Ui::AccountSettingsPage> m_ui;
    SettingsStore& m_settings;
    Prompts& m_prompts;
    UsageWarningsPage* m_usage;
    BillingPage* m_billing;
    std::optional<AccountOptions> m_account;
};

} // namespace taviro
