/*
 * Shows one account's options at a time. Choosing an account in the list builds an AccountOptions
 * for it and hands it to the usage and billing tabs, which keep working on that object. The
 * account widgets stay hidden while no account is chosen. Pending edits in bound number fields are
 * committed before the account changes and when the page closes.
 */
#include "options/AccountSettingsPage.h"

#include "options/BillingPage.h"
#include "options/NumberFieldEdit.h"
#include "options/UsageWarningsPage.h"

#include "ui_AccountSettingsPage.h"

#include "prompts/Prompts.h"

namespace taviro {

AccountSettingsPage::AccountSettingsPage(SettingsStore& settings, Prompts& prompts, QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::AccountSettingsPage>())
    , m_settings(settings)
    , m_prompts(prompts)
    , m_usage(new UsageWarningsPage(prompts))
    , m_billing(new BillingPage(prompts))
{
    m_ui->setupUi(this);
    // The inner pages are made without a parent; addTab reparents them to the tab widget, which
    // then owns them.
    m_ui->sstUsageBilling->addTab(m_usage, tr("Usage Warnings/Settings"));
    m_ui->sstUsageBilling->addTab(m_billing, tr("Billing (ISP Charges)"));
    showAccountWidgets(false);
    connect(m_ui->cmbAccount, &QComboBox::activated, this,
            [this] { chooseAccount(m_ui->cmbAccount->currentText()); });
    connect(m_ui->cmbStartMonth, &QComboBox::activated, this, [this] {
        if (!m_account) {
            return;
        }
        // When the start of month is refused, the list goes back to the text the result shows and
        // the message is told.
        const NumberField::Result result = m_account->setStartOfMonth(m_ui->cmbStartMonth->currentText());
        if (!result.accepted) {
            m_ui->cmbStartMonth->setCurrentText(result.shown);
            m_prompts.inform(result.message);
        }
    });
}

AccountSettingsPage::~AccountSettingsPage() = default;

QString AccountSettingsPage::pageTitle() const
{
    return tr("Account Settings");
}

void AccountSettingsPage::fillPage()
{
    showAccountWidgets(false);
}

void AccountSettingsPage::closePage()
{
    NumberFieldEdit::commitAll(this);
}

void AccountSettingsPage::setAccounts(const QStringList& accounts)
{
    m_ui->cmbAccount->clear();
    m_ui->cmbAccount->addItems(accounts);
    m_ui->cmbAccount->setCurrentIndex(-1);
    // After a refill no account is chosen, so the account widgets are hidden until one is.
    m_account.reset();
    showAccountWidgets(false);
}

void AccountSettingsPage::setTariffChoices(const QStringList& choices)
{
    m_billing->setTariffChoices(choices);
}

void AccountSettingsPage::chooseAccount(const QString& account)
{
    // A field still being typed in belongs to the account shown so far.
    NumberFieldEdit::commitAll(this);
    if (account.isEmpty()) {
        m_account.reset();
        showAccountWidgets(false);
        return;
    }
    // emplace destroys the previous AccountOptions and builds the new one in place; commitAll
    // above has already given the old one its pending edits.
    m_account.emplace(m_settings, account);
    showAccountWidgets(true);
    m_ui->cmbStartMonth->setCurrentText(QString::number(m_account->startOfMonth()));
    m_usage->showAccount(*m_account);
    m_billing->showAccount(*m_account);
    m_ui->cmbStartMonth->setFocus();
}

void AccountSettingsPage::showAccountWidgets(bool shown)
{
    m_ui->lblStartOfMonth->setVisible(shown);
    m_ui->cmbStartMonth->setVisible(shown);
    m_ui->sstUsageBilling->setVisible(shown);
}

} // namespace taviro
