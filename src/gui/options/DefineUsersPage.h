#pragma once

#include "options/OptionsPage.h"
#include "options/UsersPlace.h"

#include "storage/settings/UserPermissions.h"

#include <QWidget>

#include <memory>

namespace Ui {
class DefineUsersPage;
}

namespace taviro {

class AddUserController;
class MainWindow;
class Prompts;

// The "Define Users" tab: user identification on or off, the users with Add, Edit, Delete and
// Login, the forced login, the supervisor password, and the permissions of the user clicked.
class DefineUsersPage : public QWidget, public OptionsPage
{
    Q_OBJECT

public:
    DefineUsersPage(UsersPlace place, Prompts& prompts, MainWindow& window, AddUserController& addUser,
                    QWidget* parent = nullptr);
    ~DefineUsersPage() override;

    QWidget* pageWidget() override { return this; }
    QString pageTitle() const override;
    void fillPage() override;
    void closePage() override;

private:
    void bindUsers();
    void bindPermissions();
    void showIdentification(bool enabled);
    void switchIdentification(bool enabled);
    void fillUserList();
    QString selectedUser() const;
    void userCommand(int index);
    void showPermissions();
    void hidePermissions();
    void storePermissions();
    void enablePickers();

    std::unique_ptr<Ui::DefineUsersPage> m_ui;
    UsersPlace m_place;
    Prompts& m_prompts;
    MainWindow& m_window;
    AddUserController& m_addUser;
    // The user whose permissions are shown, by display name, and those permissions.
    QString m_permissionsUser;
    UserPermissions m_permissions;
};

} // namespace taviro
