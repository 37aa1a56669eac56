/*
 * Edits the billing options of the account it is shown, writing each change straight to that
 * AccountOptions. showAccount loads every widget while m_account is null, so signals raised by the
 * loading write nothing back, and only then points m_account at the account. Period amounts, peak
 * rates and peak times are bound by the widgets' numbered object names. The two period lists
 * mirror each other, and each odd peak-time picker is watched against the one before it.
 */
#include "options/BillingPage.h"

#include "options/FinishTimeWatch.h"
#include "options/NumberFieldEdit.h"
#include "options/PeakTimeEdits.h"

#include "ui_BillingPage.h"

#include "options/AccountOptions.h"
#include "options/BillingLabels.h"
#include "options/TimeOrder.h"

namespace taviro {

namespace {

using Number = AccountOptions::Number;

// Finds a child by base name and index, e.g. txtPeakRate and 2 give txtPeakRate_2; the result is
// null if no such child exists.
template <typename T> T* child(QWidget* page, const QString& name, int index)
{
    return page->findChild<T*>(name + u'_' + QString::number(index));
}

} // namespace

BillingPage::BillingPage(Prompts& prompts, QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::BillingPage>())
    , m_prompts(prompts)
    , m_currency(BillingLabels::currencySymbol())
{
    m_ui->setupUi(this);
    // Only the first two rate captions are placed, on the two peak-rate labels.
    const auto rates = BillingLabels::rateCaptions(m_currency, false);
    m_ui->lblPeakBilling_0->setText(rates[0]);
    m_ui->lblPeakBilling_1->setText(rates[1]);
    // Until an account is shown the page uses the PeriodByTime layout.
    showMethod(BillingLabels::PeriodByTime);
    bindFields();
}

BillingPage::~BillingPage() = default;

void BillingPage::bindFields()
{
    connect(m_ui->cmbBillingType, &QComboBox::activated, this, &BillingPage::chooseMethod);
    connect(m_ui->cmbPeriodBilling_0, &QComboBox::activated, this,
            [this](int period) { choosePeriod(0, period); });
    connect(m_ui->cmbPeriodBilling_1, &QComboBox::activated, this,
            [this](int period) { choosePeriod(1, period); });
    connect(m_ui->cmbMyTariff, &QComboBox::activated, this, [this] {
        if (m_account) {
            m_account->setMyTariffName(m_ui->cmbMyTariff->currentText());
        }
    });
    // txtPeriodBilling_0 to _2 store Amount, Cost and Excess, each at index 0; each box's lambda
    // captures its own number by value.
    const std::array<Number, 3> amounts{Number::Amount, Number::Cost, Number::Excess};
    for (int i = 0; i < 3; ++i) {
        NumberFieldEdit::bind(child<QLineEdit>(this, QStringLiteral("txtPeriodBilling"), i), m_prompts,
                              [this, number = amounts[size_t(i)]](const QString& typed) {
                                  return m_account ? m_account->setNumber(number, 0, typed)
                                                   : NumberField::Result{};
                              });
    }
    // Four peak rates and four pickers; pickers 0/1 and 2/3 are start and finish pairs.
    for (int i = 0; i < 4; ++i) {
        NumberFieldEdit::bind(child<QLineEdit>(this, QStringLiteral("txtPeakRate"), i), m_prompts,
                              [this, i](const QString& typed) {
                                  return m_account ? m_account->setNumber(Number::PeakRate, i, typed)
                                                   : NumberField::Result{};
                              });
        auto* picker = child<QTimeEdit>(this, QStringLiteral("dtpPeakTime"), i);
        PeakTimeEdits::setUp(picker);
        connect(picker, &QTimeEdit::timeChanged, this, [this, i](const QTime& time) {
            if (m_account) {
                m_account->setPeakTime(i, time);
            }
        });
        if (i % 2 == 1) {
            // The watch is parented to the finish picker, so it is deleted with it.
            new FinishTimeWatch(child<QTimeEdit>(this, QStringLiteral("dtpPeakTime"), i - 1), picker,
                                m_prompts, TimeOrder::peakTimeMessage());
        }
    }
}

void BillingPage::showAccount(AccountOptions& account)
{
    m_account = nullptr; // what is loaded is not written back
    const int method = account.billingType();
    m_ui->cmbBillingType->setCurrentIndex(method);
    showMethod(method);
    NumberFieldEdit::show(m_ui->txtPeriodBilling_0, account.shownNumber(Number::Amount));
    NumberFieldEdit::show(m_ui->txtPeriodBilling_1, account.shownNumber(Number::Cost));
    NumberFieldEdit::show(m_ui->txtPeriodBilling_2, account.shownNumber(Number::Excess));
    // Both period lists show the same period; activated fires only on a user's choice, so loading
    // them stores nothing.
    m_ui->cmbPeriodBilling_0->setCurrentIndex(account.period());
    m_ui->cmbPeriodBilling_1->setCurrentIndex(account.period());
    for (int i = 0; i < 4; ++i) {
        child<QTimeEdit>(this, QStringLiteral("dtpPeakTime"), i)->setTime(account.peakTime(i));
        NumberFieldEdit::show(child<QLineEdit>(this, QStringLiteral("txtPeakRate"), i),
                              account.shownNumber(Number::PeakRate, i));
    }
    // Set only after loading, so the timeChanged signals raised by setTime above did not write the
    // loaded times back.
    m_account = &account;
    selectTariff();
}

void BillingPage::setTariffChoices(const QStringList& choices)
{
    m_ui->cmbMyTariff->clear();
    m_ui->cmbMyTariff->addItems(choices);
    // Reselects the account's tariff in the new list; with no account shown the list keeps
    // whatever index addItems left.
    selectTariff();
}

void BillingPage::selectTariff()
{
    if (m_account) {
        // A name no tariff bears any more selects "(none)".
        m_ui->cmbMyTariff->setCurrentIndex(
            std::max(0, m_ui->cmbMyTariff->findText(m_account->myTariffName(),
                                                    Qt::MatchExactly | Qt::MatchCaseSensitive)));
    }
}

void BillingPage::chooseMethod(int method)
{
    if (m_account) {
        // Before any account is shown only the layout changes.
        m_account->setBillingType(method);
    }
    showMethod(method);
}

void BillingPage::showMethod(int method)
{
    const bool peak = BillingLabels::isPeak(method);
    m_ui->fraPeriodBilling->setVisible(!peak);
    m_ui->fraPeakBilling->setVisible(peak);
    // When periodCaptions gives nothing, the three labels keep their previous texts.
    if (const auto captions = BillingLabels::periodCaptions(method, m_currency)) {
        m_ui->lblPeriodBilling_1->setText((*captions)[0]);
        m_ui->lblPeriodBilling_2->setText((*captions)[1]);
        m_ui->lblPeriodBilling_3->setText((*captions)[2]);
    }
}

void BillingPage::choosePeriod(int list, int period)
{
    // Mirrors the choice in the other list; setCurrentIndex does not emit activated, so the
    // mirroring does not loop.
    QComboBox* other = list == 0 ? m_ui->cmbPeriodBilling_1 : m_ui->cmbPeriodBilling_0;
    other->setCurrentIndex(period);
    if (m_account) {
        m_account->setPeriod(period);
    }
}

} // namespace taviro
