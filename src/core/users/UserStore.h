#pragma once

#include "users/UserDirectory.h"

#include <QString>
#include <QStringList>

namespace taviro {

class SettingsStore;

// The users and the supervisor, each a name with a password in the settings. Names are stored
// trimmed, in lower case and without apostrophes, so matching ignores letter case; passwords are
// stored hashed, and their letter case counts. "supervisor" and "defineusers" are reserved;
// "World" (nobody logged in) is never stored, though a user named world may be.
class UserStore : public UserDirectory
{
public:
    static inline const QString Supervisor = QStringLiteral("supervisor");
    static inline const QString DefineUsers = QStringLiteral("defineusers");

    explicit UserStore(SettingsStore& settings);

    // "  Bob's " gives "bobs".
    static QString storedName(const QString& typed);
    // "bobs" gives "Bobs": the first character in upper case, the rest in lower case.
    static QString displayName(const QString& name);
    static bool isReserved(const QString& name);

    // Display names of the stored users, in the order they were first stored.
    QStringList users() const override;
    bool hasUser(const QString& name) const override;
    bool hasSupervisorPassword() const;
    // Stores the password hashed under the name's stored form; false when it could not be stored.
    bool saveUserPassword(const QString& name, const QString& password) override;
    // The user's permissions stay, and come back with a new user of the same name.
    void deleteUser(const QString& name) override;
    // True when the name is stored and the password is its own. A password of the older scrambled
    // form that matches is stored hashed from then on; one that does not stays as it is.
    bool checkUserPassword(const QString& name, const QString& password);

private:
    SettingsStore& m_settings;
};

} // namespace taviro
