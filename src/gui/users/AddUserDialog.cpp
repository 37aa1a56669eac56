/*
 * Shows the name and two password fields and passes the OK click out as okClicked without closing,
 * so the controller decides when to accept. Cancel and Escape both go through reject, which does
 * nothing once Cancel is disabled, so a mandatory password cannot be skipped.
 */
#include "users/AddUserDialog.h"

#include "ui_AddUserDialog.h"

namespace taviro {

AddUserDialog::AddUserDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_ui(std::make_unique<Ui::AddUserDialog>())
{
    m_ui->setupUi(this);
    // OK only emits okClicked; the dialog stays open until the controller accepts it.
    connect(m_ui->cmdOK, &QPushButton::clicked, this, &AddUserDialog::okClicked);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &AddUserDialog::reject);
}

AddUserDialog::~AddUserDialog() = default;

void AddUserDialog::lockName(const QString& name)
{
    m_ui->txtUser->setText(name);
    m_ui->txtUser->setReadOnly(true);
}

void AddUserDialog::setUpSupervisor()
{
    setWindowTitle(tr("Set/Change Supervisor Password"));
    m_ui->cmdOK->setText(tr("Set Password"));
    m_ui->lblLabels_0->setText(tr("Name:"));
    // The supervisor's name is fixed, so only the password is typed.
    lockName(QStringLiteral("Supervisor"));
}

void AddUserDialog::disableCancel()
{
    m_ui->cmdCancel->setEnabled(false);
}

QString AddUserDialog::userName() const
{
    return m_ui->txtUser->text();
}

void AddUserDialog::setUserName(const QString& name)
{
    m_ui->txtUser->setText(name);
}

QString AddUserDialog::password() const
{
    return m_ui->txtPassword_0->text();
}

QString AddUserDialog::confirmation() const
{
    return m_ui->txtPassword_1->text();
}

void AddUserDialog::clearPasswords()
{
    m_ui->txtPassword_0->clear();
    m_ui->txtPassword_1->clear();
}

void AddUserDialog::focusName()
{
    m_ui->txtUser->setFocus();
    // The cursor goes to the start, so a long name is shown from its beginning.
    m_ui->txtUser->setCursorPosition(0);
}

void AddUserDialog::focusPassword()
{
    m_ui->txtPassword_0->setFocus();
}

void AddUserDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A locked name needs no typing, so the focus moves to the first password. This runs after the
    // base showEvent.
    if (m_ui->txtUser->isReadOnly()) {
        m_ui->txtPassword_0->setFocus();
    }
}

void AddUserDialog::reject()
{
    if (m_ui->cmdCancel->isEnabled()) {
        QDialog::reject();
    }
}

} // namespace taviro
