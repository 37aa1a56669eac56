/*
 * Lets the user type a missed session and builds a MissedSession from the fields on demand. The
 * log-off box is derived and never read: showLogOff recomputes it from session() when the log-on
 * time or a number box is edited, and again when a number box is left and rewritten. The
 * controller fills the two lists through setChoices and resets the fields through clear.
 */
#include "missed/AddMissedDialog.h"

#include "ui_AddMissedDialog.h"

#include "base/DateTexts.h"
#include "base/NumberTexts.h"

#include <QEvent>

namespace taviro {

AddMissedDialog::AddMissedDialog(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::AddMissedDialog>())
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    m_ui->dtpMissed_0->setDisplayFormat(shortDateFormat());
    m_ui->dtpMissed_1->setDisplayFormat(longTimeFormat());
    m_ui->dtpMissed_0->setDate(QDate::currentDate());
    m_ui->dtpMissed_1->setTime(QTime(12, 0));
    // The three number boxes are hours, minutes and megabytes; each is filtered by this dialog so
    // that leaving it rewrites it as the number read.
    for (QLineEdit* box : {m_ui->txtMissed_0, m_ui->txtMissed_1, m_ui->txtMissed_2}) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textEdited, this, &AddMissedDialog::showLogOff);
    }
    connect(m_ui->dtpMissed_1, &QTimeEdit::timeChanged, this, &AddMissedDialog::showLogOff);
    connect(m_ui->cmdAdd, &QPushButton::clicked, this, &AddMissedDialog::addRequested);
    connect(m_ui->cmdClear, &QPushButton::clicked, this, [this] { clear(QDate::currentDate()); });
    connect(m_ui->cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    // Run once here so the log-off box is filled before the first edit.
    showLogOff();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

AddMissedDialog::~AddMissedDialog() = default;

void AddMissedDialog::setChoices(const QStringList& accounts, const QStringList& users)
{
    m_ui->cmbMissed_0->clear();
    m_ui->cmbMissed_0->addItems(accounts);
    m_ui->cmbMissed_1->clear();
    m_ui->cmbMissed_1->addItems(users);
    selectFirstEntries();
}

void AddMissedDialog::selectFirstEntries()
{
    for (QComboBox* list : {m_ui->cmbMissed_0, m_ui->cmbMissed_1}) {
        // An empty list gets index -1, so nothing is selected and its currentText() is empty.
        list->setCurrentIndex(list->count() > 0 ? 0 : -1);
    }
}

void AddMissedDialog::clear(const QDate& today)
{
    m_ui->dtpMissed_0->setDate(today);
    m_ui->dtpMissed_1->setTime(QTime(12, 0));
    for (QLineEdit* box : {m_ui->txtMissed_0, m_ui->txtMissed_1, m_ui->txtMissed_2}) {
        box->setText(QStringLiteral("0"));
    }
    // This runs after setTime above, so whatever showLogOff wrote through timeChanged is wiped and
    // the box stays empty until the next edit.
    m_ui->txtMissed_3->clear();
    selectFirstEntries();
    m_ui->dtpMissed_0->setFocus();
}

MissedSession AddMissedDialog::session() const
{
    MissedSession session;
    session.date = m_ui->dtpMissed_0->date();
    const QTime logOn = m_ui->dtpMissed_1->time();
    // Rows are keyed by whole seconds.
    session.logOn = QTime(logOn.hour(), logOn.minute(), logOn.second());
    // Each count is read through leadingNumber from the box's raw text, the same reading
    // eventFilter shows back when the box is left.
    session.hours = leadingNumber(m_ui->txtMissed_0->text());
    session.minutes = leadingNumber(m_ui->txtMissed_1->text());
    session.megabytes = leadingNumber(m_ui->txtMissed_2->text());
    session.account = m_ui->cmbMissed_0->currentText();
    session.user = m_ui->cmbMissed_1->currentText();
    return session;
}

void AddMissedDialog::showLogOff()
{
    const MissedSession typed = session();
    const QDateTime end = typed.end();
    // Past midnight the day is part of the end.
    m_ui->txtMissed_3->setText(end.date() == typed.date
                                   ? longTimeText(end.time())
                                   : shortDateText(end.date()) + QLatin1Char(' ') + longTimeText(end.time()));
}

bool AddMissedDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            // Rewrites the box as the number it was read as, then refreshes the log-off, because
            // setText does not emit textEdited.
            box->setText(numberText(leadingNumber(box->text())));
            showLogOff();
        }
    }
    // The event is always passed on, so the filter never swallows the focus change.
    return QDialog::eventFilter(watched, event);
}

} // namespace taviro
