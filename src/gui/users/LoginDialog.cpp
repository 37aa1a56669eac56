/*
 * Builds the login dialog's widgets from its Designer form. setUp() and its helpers reword labels
 * and fields for a purpose, and the show methods update the notices. The getters let the
 * controller read what was typed, while OK and Cancel only emit signals.
 */
#include "users/LoginDialog.h"

#include "ui_LoginDialog.h"

namespace taviro {

LoginDialog::LoginDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_ui(std::make_unique<Ui::LoginDialog>())
{
    m_ui->setupUi(this);
    // The countdown frame and the wait notice stay hidden until a countdown is set up or a wait is
    // shown; countsDown() depends on the frame's state.
    m_ui->fraCountdown->hide();
    m_ui->lblWait->hide();
    connect(m_ui->cmdOK, &QPushButton::clicked, this, &LoginDialog::okClicked);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &LoginDialog::cancelClicked);
}

LoginDialog::~LoginDialog() = default;

void LoginDialog::setUpSupervisorPrompt()
{
    setWindowTitle(tr("Enter Supervisor Password"));
    m_ui->lblLabels_0->setText(tr("Name:"));
    m_ui->txtUser->setText(QStringLiteral("Supervisor"));
    m_ui->txtUser->setToolTip(tr("Supervisor"));
    m_ui->txtUser->setReadOnly(true);
}

void LoginDialog::setUp(bool supervisorPrompt, bool countdown, bool onTop)
{
    if (supervisorPrompt) {
        setUpSupervisorPrompt();
    }
    if (countdown) {
        setUpCountdown(supervisorPrompt);
    }
    if (onTop) {
        keepOnTop();
    }
}

void LoginDialog::setUpCountdown(bool supervisor)
{
    m_ui->fraCountdown->show();
    m_ui->cmdCancel->setText(tr("Disconnect"));
    if (supervisor) {
        m_ui->lblLabels_2->setText(
            tr("You must enter the Supervisor Password within the time limit to continue:"));
    }
}

void LoginDialog::presetUser(const QString& name)
{
    m_ui->txtUser->setText(name);
}

void LoginDialog::keepOnTop()
{
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

QString LoginDialog::userName() const
{
    return m_ui->txtUser->text();
}

QString LoginDialog::password() const
{
    return m_ui->txtPassword->text();
}

bool LoginDialog::nameLocked() const
{
    return m_ui->txtUser->isReadOnly();
}

bool LoginDialog::countsDown() const
{
    // isHidden reflects an explicit hide or show, so this answers correctly even before the dialog
    // is first shown.
    return !m_ui->fraCountdown->isHidden();
}

void LoginDialog::clearPassword()
{
    m_ui->txtPassword->clear();
}

void LoginDialog::focusName()
{
    m_ui->txtUser->setFocus();
    m_ui->txtUser->setCursorPosition(0);
}

void LoginDialog::focusPassword(bool selectAll)
{
    m_ui->txtPassword->setFocus();
    if (selectAll) {
        m_ui->txtPassword->selectAll();
    } else {
        m_ui->txtPassword->setCursorPosition(0);
    }
}

void LoginDialog::showSecondsLeft(int seconds)
{
    // %n picks the plural form from seconds.
    m_ui->lblLabels_3->setText(tr("%n Seconds Until Disconnection", nullptr, seconds));
}

void LoginDialog::showWait(int seconds)
{
    // A count of zero or less hides the notice and enables OK; the text is set either way.
    m_ui->lblWait->setVisible(seconds > 0);
    m_ui->lblWait->setText(
        tr("Too many wrong passwords: checking this one in %n second(s).", nullptr, seconds));
    m_ui->cmdOK->setEnabled(seconds <= 0);
}

void LoginDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // With the name locked (the supervisor prompt), the cursor starts in the password; otherwise
    // the preset name is selected so it can be typed over.
    if (nameLocked()) {
        focusPassword(false);
    } else {
        m_ui->txtUser->setFocus();
        m_ui->txtUser->selectAll();
    }
    // Raised and activated only when kept on top, which is the forced login's set-up.
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        raise();
        activateWindow();
    }
}

void LoginDialog::reject()
{
    // The dialog is not closed here: the controller's cancel decides, and calls done() itself.
    emit cancelClicked();
}

} // namespace taviro
