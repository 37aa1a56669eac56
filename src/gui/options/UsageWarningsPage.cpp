/*
 * Runs an account's Usage Warnings tab: for each of four periods an hour, minute and data limit
 * and two boxes choosing whether the time or data limit counts all machines, plus the warning
 * time, the logged data, the hang-up and the metered setting. Each control stores into the
 * AccountOptions last given to showAccount and stores nothing before one is given. Boxes store on
 * clicked, which setChecked does not emit, and number fields are loaded with
 * NumberFieldEdit::show, so showAccount fills the page without writing back.
 */
#include "options/UsageWarningsPage.h"

#include "options/NumberFieldEdit.h"

#include "ui_UsageWarningsPage.h"

#include "options/AccountOptions.h"

namespace taviro {

namespace {

using Number = AccountOptions::Number;

QLineEdit* field(QWidget* page, const QString& name, int index)
{
    // Fields are found by base name and period, so "txtLimitHour" and 2 give "txtLimitHour_2"; the
    // result is null when no such field exists.
    return page->findChild<QLineEdit*>(name + u'_' + QString::number(index));
}

QCheckBox* allMachinesBox(QWidget* page, UsageKind kind, int period)
{
    // For example, Time and period 2 look for "chkLimitTimeShared_2", and Data and period 2 for
    // "chkLimitDataShared_2".
    return page->findChild<QCheckBox*>((kind == UsageKind::Time ? QStringLiteral("chkLimitTimeShared_")
                                                                : QStringLiteral("chkLimitDataShared_")) +
                                       QString::number(period));
}

} // namespace

UsageWarningsPage::UsageWarningsPage(Prompts& prompts, QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::UsageWarningsPage>())
    , m_prompts(prompts)
{
    m_ui->setupUi(this);
    bindFields();
    // Either box stores both flags together, read from the two boxes as they are now.
    connect(m_ui->chkData_0, &QCheckBox::clicked, this, &UsageWarningsPage::storeLogData);
    connect(m_ui->chkData_1, &QCheckBox::clicked, this, &UsageWarningsPage::storeLogData);
    connect(m_ui->chkHangup, &QCheckBox::clicked, this, [this](bool hangup) {
        if (m_account) {
            m_account->setHangupIfUsed(hangup);
        }
    });
    connect(m_ui->chkMeteredAtWarning, &QCheckBox::clicked, this, [this](bool metered) {
        if (m_account) {
            m_account->setMeteredAtWarning(metered);
        }
    });
}

UsageWarningsPage::~UsageWarningsPage() = default;

void UsageWarningsPage::bindFields()
{
    // Each field is tied to a kind of number and an index; the account is looked up when the field
    // is left, so fields bound before any account is shown store into whichever account is shown
    // then.
    const auto bindNumber = [this](QLineEdit* edit, Number number, int index) {
        NumberFieldEdit::bind(edit, m_prompts, [this, number, index](const QString& typed) {
            return m_account ? m_account->setNumber(number, index, typed) : NumberField::Result{};
        });
    };
    // Periods 0 to 3 are converted to UsagePeriod for the all-machines setting.
    for (int period = 0; period < 4; ++period) {
        bindNumber(field(this, QStringLiteral("txtLimitHour"), period), Number::LimitHour, period);
        bindNumber(field(this, QStringLiteral("txtLimitMinute"), period), Number::LimitMinute, period);
        bindNumber(field(this, QStringLiteral("txtLimitData"), period), Number::LimitData, period);
        for (const UsageKind kind : {UsageKind::Time, UsageKind::Data}) {
            connect(allMachinesBox(this, kind, period), &QCheckBox::clicked, this,
                    [this, kind, period](bool all) {
                        if (m_account) {
                            m_account->setLimitCountsAllMachines(UsagePeriod(period), kind, all);
                        }
                    });
        }
    }
    // The warning time has a single field, stored at index 0.
    bindNumber(m_ui->txtWarnMe, Number::WarnMeTime, 0);
}

void UsageWarningsPage::showAccount(AccountOptions& account)
{
    // Set first: the showing below writes nothing, so the order only matters for the edits that
    // follow.
    m_account = &account;
    for (int period = 0; period < 4; ++period) {
        NumberFieldEdit::show(field(this, QStringLiteral("txtLimitMinute"), period),
                              account.shownNumber(Number::LimitMinute, period));
        NumberFieldEdit::show(field(this, QStringLiteral("txtLimitHour"), period),
                              account.shownNumber(Number::LimitHour, period));
        NumberFieldEdit::show(field(this, QStringLiteral("txtLimitData"), period),
                              account.shownNumber(Number::LimitData, period));
        for (const UsageKind kind : {UsageKind::Time, UsageKind::Data}) {
            allMachinesBox(this, kind, period)
                ->setChecked(account.limitCountsAllMachines(UsagePeriod(period), kind));
        }
    }
    NumberFieldEdit::show(m_ui->txtWarnMe, account.shownNumber(Number::WarnMeTime));
    // The received and sent flags come together from the account and are shown on the two data
    // boxes.
    const CountedData counted = account.logData();
    m_ui->chkData_0->setChecked(counted.received);
    m_ui->chkData_1->setChecked(counted.sent);
    m_ui->chkHangup->setChecked(account.hangupIfUsed());
    m_ui->chkMeteredAtWarning->setChecked(account.meteredAtWarning());
}

void UsageWarningsPage::storeLogData()
{
    // Both flags are stored together, so a click on either box keeps the other one's state.
    if (m_account) {
        m_account->setLogData(m_ui->chkData_0->isChecked(), m_ui->chkData_1->isChecked());
    }
}

} // namespace taviro
