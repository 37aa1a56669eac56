#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class BillingPage;
}

class QComboBox;

namespace taviro {

class AccountOptions;
class Prompts;

// The "Billing (ISP Charges)" tab of an account: the billing method with its period amounts or
// its peak windows and rates, and the phone tariff of the account's calls.
class BillingPage : public QWidget
{
    Q_OBJECT

public:
    explicit BillingPage(Prompts& prompts, QWidget* parent = nullptr);
    ~BillingPage() override;

    void showAccount(AccountOptions& account);
    // The tariffs to choose from, "(none)" first; the account's own is selected again.
    void setTariffChoices(const QStringList& choices);

private:
    void bindFields();
    void chooseMethod(int method);
    void showMethod(int method);
    void choosePeriod(int list, int period);
    void selectTariff();

    std::unique_ptr<Ui::BillingPage> m_ui;
    Prompts& m_prompts;
    AccountOptions* m_account = nullptr;
    QString m_currency;
};

} // namespace taviro
