#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class AddUserDialog;
}

namespace taviro {

// "Taviro Add/Edit User": a name and a password typed twice; also sets the supervisor password.
// A stored password is never shown. Shows only; AddUserController decides.
class AddUserDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AddUserDialog(QWidget* parent = nullptr);
    ~AddUserDialog() override;

    // The name fixed (editing a user, or the supervisor).
    void lockName(const QString& name);
    void setUpSupervisor();
    // The dialog cannot be left without saving (the first supervisor password).
    void disableCancel();

    QString userName() const;
    void setUserName(const QString& name);
    QString password() const;
    QString confirmation() const;
    void clearPasswords();
    void focusName();
    void focusPassword();

signals:
    void okClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    std::unique_ptr<Ui::AddUserDialog> m_ui;
};

} // namespace taviro
