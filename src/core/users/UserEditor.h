#pragma once

#include <QString>

namespace taviro {

class UserDirectory;

// The checks and the saving of the Add/Edit User dialog, which also sets the supervisor password.
class UserEditor
{
public:
    enum class Mode
    {
        Add,
        Edit,
        Supervisor
    };
    enum class Outcome
    {
        // The name may not be used; the message says why, the name box takes the focus.
        NameRefused,
        // Empty or differing passwords; both boxes are emptied.
        PasswordsRefused,
        // Add of a name already stored: replace it only when asked again with `replace`.
        AlreadyExists,
        Saved,
        // The settings could not be written.
        NotSaved
    };

    UserEditor(UserDirectory& store, Mode mode);

    // The name as it will be stored: trimmed, lower case, without apostrophes.
    static QString cleanName(const QString& typed);
    Outcome save(const QString& typedName, const QString& password, const QString& confirmation,
                 bool replace = false);

    static QString nameRefusedMessage();
    static QString passwordsRefusedMessage();
    static QString replaceQuestion();
    static QString notSavedMessage();

private:
    UserDirectory& m_store;
    Mode m_mode;
};

} // namespace taviro
