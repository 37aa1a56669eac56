#pragma once

#include <QString>

namespace taviro {

// What became of one press of the login dialog's OK button.
struct LoginAnswer
{
    enum class Kind
    {
        // Something is missing or not allowed; the message says what, the dialog stays open.
        Incomplete,
        // Too many wrong passwords: the attempt is checked once `waitSeconds` have passed.
        Wait,
        // A wrong password (or user); the dialog stays open.
        Refused,
        SupervisorConfirmed,
        // `user` (its display name) is logged in.
        UserLoggedIn
    };

    Kind kind = Kind::Incomplete;
    QString message;
    // Where the person should type next: the name box, else the password box.
    bool focusName = false;
    int waitSeconds = 0;
    QString user;

    bool accepted() const { return kind == Kind::SupervisorConfirmed || kind == Kind::UserLoggedIn; }
};

} // namespace taviro
