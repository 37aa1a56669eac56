#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class LoginDialog;
}

namespace taviro {

// The login dialog, "Taviro User Login": a user's name and password, or the supervisor's password
// for a guarded action; with a countdown area that says how long is left before the line is hung
// up. Shows only; LoginController decides.
class LoginDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LoginDialog(QWidget* parent = nullptr);
    ~LoginDialog() override;

    // The set-up of a purpose: the supervisor prompt, the countdown area, kept above every window.
    void setUp(bool supervisorPrompt, bool countdown, bool onTop);
    // The supervisor prompt: the name fixed to "Supervisor".
    void setUpSupervisorPrompt();
    // The countdown area shown and Cancel turned into Disconnect; `supervisor` words its notice
    // for the supervisor prompt.
    void setUpCountdown(bool supervisor);
    void presetUser(const QString& name);
    // Stays above every other window (the login forced on going online).
    void keepOnTop();

    QString userName() const;
    QString password() const;
    bool nameLocked() const;
    bool countsDown() const;
    // Forgets the typed password.
    void clearPassword();
    void focusName();
    void focusPassword(bool selectAll);
    void showSecondsLeft(int seconds);
    // A wait before a further attempt is checked; 0 takes the notice away and enables OK again.
    void showWait(int seconds);

signals:
    void okClicked();
    void cancelClicked();

protected:
    void showEvent(QShowEvent* event) override;
    // Escape and the window's close box act as Cancel (Disconnect under a countdown).
    void reject() override;

private:
    std::unique_ptr<Ui::LoginDialog> m_ui;
};

} // namespace taviro
