#pragma once

#include <QString>

#include <functional>

namespace taviro {

class SettingsStore;
class UserDirectory;

// Where the Define Users page reads and changes the users: this program's own profile, or the
// system service's (a copy of its settings, and its calls for what the copy cannot hold).
struct UsersPlace
{
    // The users' permissions and the forced login.
    SettingsStore& settings;
    // The users and their passwords.
    UserDirectory& directory;
    std::function<bool()> identificationRequired;
    // Stores the choice; false when it did not take, and the page shows it unchanged.
    std::function<bool(bool required)> setIdentification;
    // The Login button, for the user chosen.
    std::function<void(const QString& user)> logIn;
};

} // namespace taviro
