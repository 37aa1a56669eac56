/*
 * Runs the Phone Tariffs tab, which lists the tariffs and edits one at a time inside a frame.
 * Clicking a tariff loads its flagfall, peak times and rates into the frame while m_open is empty,
 * so loading writes nothing; then m_open names it, and from there each number field left and each
 * time changed stores into that tariff through TariffOptions. Done or Delete first commits any
 * field still being typed, then empties m_open and hides the frame. Adding or deleting relists the
 * tariffs and emits the choices an account can now take.
 */
#include "options/PhoneTariffsPage.h"

#include "options/FinishTimeWatch.h"
#include "options/NumberFieldEdit.h"
#include "options/PeakTimeEdits.h"

#include "ui_PhoneTariffsPage.h"

#include "options/BillingLabels.h"
#include "options/TimeOrder.h"
#include "prompts/Prompts.h"

namespace taviro {

namespace {

// Widgets are found by base name and number, so "txtPeakRate" with 4 looks for "txtPeakRate_4";
// the result is null when no such widget exists.
template <typename T> T* child(QWidget* page, const QString& name, int index)
{
    return page->findChild<T*>(name + u'_' + QString::number(index));
}

} // namespace

PhoneTariffsPage::PhoneTariffsPage(SettingsStore& settings, Prompts& prompts, QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::PhoneTariffsPage>())
    , m_prompts(prompts)
    , m_tariffs(settings)
{
    m_ui->setupUi(this);
    // The settings frame stays hidden until a tariff is opened.
    m_ui->fmeUsers_7->hide();
    bindFields();
}

PhoneTariffsPage::~PhoneTariffsPage() = default;

QString PhoneTariffsPage::pageTitle() const
{
    return tr("Phone Tariffs");
}

void PhoneTariffsPage::bindFields()
{
    // The numbers 4 to 7 name the page's four rate fields and time pickers.
    for (int digit = 4; digit <= 7; ++digit) {
        NumberFieldEdit::bind(child<QLineEdit>(this, QStringLiteral("txtPeakRate"), digit), m_prompts,
                              [this, digit](const QString& typed) {
                                  // With no tariff open, an entry stores nothing and gets an empty
                                  // result.
                                  return m_open ? m_tariffs.setRate(*m_open, digit, typed)
                                                : NumberField::Result{};
                              });
        auto* picker = child<QTimeEdit>(this, QStringLiteral("dtpPeakTime"), digit);
        PeakTimeEdits::setUp(picker);
        connect(picker, &QTimeEdit::timeChanged, this, [this, digit](const QTime& time) {
            if (m_open) {
                m_tariffs.setPeakTime(*m_open, digit, time);
            }
        });
        // Odd pickers finish a window begun by the one before: 5 is watched against 4 and 7
        // against 6, with the peak time message shown when they are out of order.
        if (digit % 2 == 1) {
            new FinishTimeWatch(child<QTimeEdit>(this, QStringLiteral("dtpPeakTime"), digit - 1), picker,
                                m_prompts, TimeOrder::peakTimeMessage());
        }
    }
    NumberFieldEdit::bind(m_ui->txtflagfall, m_prompts, [this](const QString& typed) {
        return m_open ? m_tariffs.setFlagfall(*m_open, typed) : NumberField::Result{};
    });
    connect(m_ui->lstTariff, &QListWidget::itemClicked, this,
            [this] { openTariff(m_ui->lstTariff->currentRow()); });
    connect(m_ui->cmdDone, &QPushButton::clicked, this, &PhoneTariffsPage::done);
    connect(m_ui->cmdNewTariff, &QPushButton::clicked, this, &PhoneTariffsPage::newTariff);
    connect(m_ui->cmdDelTariff, &QPushButton::clicked, this, &PhoneTariffsPage::deleteTariff);
}

void PhoneTariffsPage::fillPage()
{
    const QString symbol = BillingLabels::currencySymbol();
    const auto rates = BillingLabels::rateCaptions(symbol, true);
    m_ui->lblPeakBilling_2->setText(rates[0]);
    m_ui->lblPeakBilling_3->setText(rates[1]);
    m_ui->lblFlagFall->setText(BillingLabels::flagfallCaption(symbol));
    listTariffs();
}

void PhoneTariffsPage::closePage()
{
    NumberFieldEdit::commitAll(this);
    // Closing the window with a tariff open stores its pending field and closes the frame, as Done
    // does.
    if (m_ui->fmeUsers_7->isVisible() || m_open) {
        done();
    }
}

void PhoneTariffsPage::listTariffs()
{
    m_ui->lstTariff->clear();
    m_ui->lstTariff->addItems(m_tariffs.listed());
    // Emitted on every relisting, including the first one from fillPage.
    emit tariffChoicesChanged(m_tariffs.choices());
}

void PhoneTariffsPage::openTariff(int number)
{
    // Rows outside the list, such as -1 when nothing is selected, open nothing.
    if (number < 0 || number >= m_tariffs.count()) {
        return;
    }
    m_open.reset(); // what is loaded is not written back
    NumberFieldEdit::show(m_ui->txtflagfall, m_tariffs.shownFlagfall(number));
    for (int digit = 4; digit <= 7; ++digit) {
        child<QTimeEdit>(this, QStringLiteral("dtpPeakTime"), digit)
            ->setTime(m_tariffs.peakTime(number, digit));
        NumberFieldEdit::show(child<QLineEdit>(this, QStringLiteral("txtPeakRate"), digit),
                              m_tariffs.shownRate(number, digit));
    }
    // Set only after every field and picker has been loaded, so the changes made by loading do not
    // store anything.
    m_open = number;
    m_ui->fmeUsers_7->setTitle(TariffOptions::frameCaption(m_tariffs.name(number)));
    m_ui->fmeUsers_7->show();
    // While a tariff is open the list and New are disabled, so Done or Delete is the only way to
    // another tariff.
    m_ui->lstTariff->setEnabled(false);
    m_ui->cmdNewTariff->setEnabled(false);
    m_ui->cmdDone->setFocus();
}

void PhoneTariffsPage::done()
{
    // The pending fields are committed while m_open still names the tariff; after the reset their
    // store callbacks would find no tariff.
    NumberFieldEdit::commitAll(m_ui->fmeUsers_7);
    m_open.reset();
    m_ui->fmeUsers_7->hide();
    m_ui->lstTariff->setEnabled(true);
    m_ui->cmdNewTariff->setEnabled(true);
    m_ui->lstTariff->setFocus();
}

void PhoneTariffsPage::newTariff()
{
    TextRequest request(TariffOptions::namePrompt(), TariffOptions::nameTitle());
    const std::optional<QString> name = m_prompts.askText(request);
    // A cancelled or empty name adds nothing.
    if (!name || name->isEmpty()) {
        return;
    }
    const TariffOptions::Added added = m_tariffs.add(*name);
    // A non-empty message means the tariff was not added; the message is shown and the list stays
    // as it was.
    if (!added.message.isEmpty()) {
        m_prompts.inform(added.message);
        return;
    }
    listTariffs();
}

void PhoneTariffsPage::deleteTariff()
{
    // A field still being typed is stored before the tariff may be removed, while the numbers
    // still match the list.
    NumberFieldEdit::commitAll(m_ui->fmeUsers_7);
    // The open tariff wins over the list's selection; with neither, the number is -1 and the
    // person is asked to select one first.
    const int number = m_open.value_or(m_ui->lstTariff->currentRow());
    if (number < 0 || number >= m_tariffs.count()) {
        m_prompts.inform(TariffOptions::selectFirstMessage());
        return;
    }
    PromptMessage question(TariffOptions::deleteQuestion(m_tariffs.name(number)), MessageIcon::Question,
                           MessageButtons::OkCancel);
    if (m_prompts.showMessage(question) != MessageAnswer::Ok) {
        return;
    }
    m_tariffs.remove(number);
    listTariffs();
    // The frame is closed after the removal even when the deleted tariff was chosen from the list
    // rather than opened.
    done();
}

} // namespace taviro
