#pragma once

#include "users/AddUserDialog.h"

#include "users/UserEditor.h"

#include <QPointer>
#include <QWidget>

namespace taviro {

class Prompts;
class SettingsStore;
class UserDirectory;

// Runs the Add/Edit User dialog: adds a user (asking before replacing one of the same name),
// gives a user a new password, or sets the supervisor password.
class AddUserController
{
public:
    AddUserController(SettingsStore& settings, Prompts& prompts);

    void setParentWindow(QWidget* window) { m_parentWindow = window; }
    // Where the passwords go from now on (nullptr: this program's own settings).
    void setDirectory(UserDirectory* directory) { m_directory = directory; }

    // True when a password was saved. `name` is the user edited; `mandatory` leaves no Cancel.
    bool run(UserEditor::Mode mode, const QString& name = QString(), bool mandatory = false);

    // The dialog while it is open (tests answer it through its widgets).
    AddUserDialog* openDialog() const { return m_dialog; }

private:
    void submit(AddUserDialog& dialog, UserEditor& editor, const UserDirectory& directory);

    SettingsStore& m_settings;
    Prompts& m_prompts;
    QPointer<QWidget> m_parentWindow;
    QPointer<AddUserDialog> m_dialog;
    UserDirectory* m_directory = nullptr;
};

} // namespace taviro
