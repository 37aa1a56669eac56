/*
 * Collects the query's inputs from the designer-made widgets into a QueryRequest and shows the
 * answer as text. The account and user lists begin with the all entry, which request() turns into
 * an absent name. The two date pickers report losing focus through an event filter as dateLeft, so
 * a listener can correct a date once it has been typed. The lists are filled and the choices are
 * set from outside.
 */
#include "reports/UsageQueryFrame.h"

#include "ui_UsageQueryFrame.h"

#include "base/DateTexts.h"
#include "reports/UsageQuery.h"

#include <QEvent>

namespace taviro {

namespace {

void fillWithAll(QComboBox* list, const QStringList& names)
{
    // Signals are blocked, so clearing and refilling the list emits no index changes to any
    // listener.
    const QSignalBlocker blocker(list);
    list->clear();
    list->addItem(UsageQuery::allEntry());
    list->addItems(names);
    list->setCurrentIndex(0);
}

std::optional<QString> chosenName(const QComboBox* list)
{
    // Index 0 is the all entry and -1 means nothing is chosen; both mean no filter, so the result
    // is nullopt.
    if (list->currentIndex() <= 0) {
        return std::nullopt;
    }
    return list->currentText();
}

} // namespace

UsageQueryFrame::UsageQueryFrame(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::UsageQueryFrame>())
{
    m_ui->setupUi(this);
    // Four-digit years, as every date of the program.
    for (QDateEdit* picker : {m_ui->dtpQuery_0, m_ui->dtpQuery_1}) {
        picker->setDisplayFormat(shortDateFormat());
    }
    m_ui->cmbQuery_0->addItems(UsageQuery::calculationNames());
    m_ui->cmbQuery_1->addItems(UsageQuery::fieldNames());
    fillWithAll(m_ui->cmbQuery_3, {});
    fillWithAll(m_ui->cmbQuery_2, {});
    for (QDateEdit* picker : {m_ui->dtpQuery_0, m_ui->dtpQuery_1}) {
        // Both dates start at today. The filter sends the pickers' events to eventFilter below.
        picker->setDate(QDate::currentDate());
        picker->installEventFilter(this);
    }
    connect(m_ui->cmdCalculate, &QPushButton::clicked, this, &UsageQueryFrame::calculateRequested);
    // activated fires on a user's choice only, so setChoices emits neither calculationChosen nor
    // fieldChosen.
    connect(m_ui->cmbQuery_0, &QComboBox::activated, this, &UsageQueryFrame::calculationChosen);
    connect(m_ui->cmbQuery_1, &QComboBox::activated, this, &UsageQueryFrame::fieldChosen);
}

UsageQueryFrame::~UsageQueryFrame() = default;

void UsageQueryFrame::setAccounts(const QStringList& accounts)
{
    fillWithAll(m_ui->cmbQuery_3, accounts);
}

void UsageQueryFrame::setUsers(const QStringList& users)
{
    fillWithAll(m_ui->cmbQuery_2, users);
}

void UsageQueryFrame::setChoices(int calculation, int field)
{
    m_ui->cmbQuery_0->setCurrentIndex(calculation);
    m_ui->cmbQuery_1->setCurrentIndex(field);
}

QDate UsageQueryFrame::date(int index) const
{
    return (index == 0 ? m_ui->dtpQuery_0 : m_ui->dtpQuery_1)->date();
}

void UsageQueryFrame::setDate(int index, const QDate& date)
{
    (index == 0 ? m_ui->dtpQuery_0 : m_ui->dtpQuery_1)->setDate(date);
}

void UsageQueryFrame::focusDate(int index)
{
    (index == 0 ? m_ui->dtpQuery_0 : m_ui->dtpQuery_1)->setFocus();
}

QueryRequest UsageQueryFrame::request() const
{
    // The list indexes are cast straight to the enums, so the order of calculationNames and
    // fieldNames must match QueryCalculation and QueryField. Picker 0 gives the start and picker 1
    // the end.
    return QueryRequest{static_cast<QueryCalculation>(m_ui->cmbQuery_0->currentIndex()),
                        static_cast<QueryField>(m_ui->cmbQuery_1->currentIndex()),
                        m_ui->dtpQuery_0->date(),
                        m_ui->dtpQuery_1->date(),
                        chosenName(m_ui->cmbQuery_3),
                        chosenName(m_ui->cmbQuery_2)};
}

void UsageQueryFrame::setAnswer(const QString& text)
{
    m_ui->lblQueryAns->setText(text);
}

bool UsageQueryFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Only focus loss is reported. Returning the base filter's result lets the picker still get
    // the event as usual.
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_ui->dtpQuery_0) {
            emit dateLeft(0);
        } else if (watched == m_ui->dtpQuery_1) {
            emit dateLeft(1);
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace taviro
