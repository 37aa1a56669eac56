/*
 * Validates the Add/Edit User dialog's input and hands the password to a UserDirectory; the static
 * messages give the text shown for each refused Outcome. The Mode set at construction decides
 * whether the supervisor name may be used and whether an existing name needs the replace
 * confirmation.
 */
#include "users/UserEditor.h"

#include "users/UserStore.h"

#include <QCoreApplication>

namespace taviro {

UserEditor::UserEditor(UserDirectory& store, Mode mode)
    : m_store(store)
    , m_mode(mode)
{}

QString UserEditor::cleanName(const QString& typed)
{
    return UserStore::storedName(typed);
}

UserEditor::Outcome UserEditor::save(const QString& typedName, const QString& password,
                                     const QString& confirmation, bool replace)
{
    const QString name = cleanName(typedName);
    const bool supervisorAllowed = m_mode == Mode::Supervisor;
    // Checked on the cleaned name, so reserved names are caught in the form they would be stored;
    // DefineUsers is refused in every mode.
    if (name.isEmpty() || name == UserStore::DefineUsers ||
        (name == UserStore::Supervisor && !supervisorAllowed)) {
        return Outcome::NameRefused;
    }
    // Passwords are compared exactly, before any look at the store.
    if (password.isEmpty() || password != confirmation) {
        return Outcome::PasswordsRefused;
    }
    // Only Add asks about an existing name; Edit and Supervisor overwrite it. Calling save again
    // with replace true passes this check.
    if (m_mode == Mode::Add && !replace && m_store.hasUser(name)) {
        return Outcome::AlreadyExists;
    }
    // NotSaved when the directory reports failure; its lastProblem may say why.
    return m_store.saveUserPassword(name, password) ? Outcome::Saved : Outcome::NotSaved;
}

QString UserEditor::nameRefusedMessage()
{
    return QCoreApplication::translate("UserEditor", "You must enter a User Name.  Note: You cannot use "
                                                     "'defineusers' or 'supervisor'.") +
           QStringLiteral("\n\n") + QCoreApplication::translate("UserEditor", "Please try again, or Cancel.");
}

QString UserEditor::passwordsRefusedMessage()
{
    return QCoreApplication::translate("UserEditor",
                                       "Your Password and Confirmation Password do not match, or a "
                                       "Password has not been entered.") +
           QStringLiteral("\n\n") +
           QCoreApplication::translate("UserEditor",
                                       "Please try again by entering matching Passwords, or Cancel.");
}

QString UserEditor::replaceQuestion()
{
    return QCoreApplication::translate("UserEditor", "The User Name you have entered already exists.") +
           QStringLiteral("\n\n") +
           QCoreApplication::translate("UserEditor", "Would you like to replace the existing User?");
}

QString UserEditor::notSavedMessage()
{
    return QCoreApplication::translate("UserEditor",
                                       "An Error has occured while attempting to add/edit the user. "
                                       "Please try a different user name and password.");
}

} // namespace taviro
