#pragma once

#include <QString>
#include <QStringList>

namespace taviro {

class SettingsStore;

// Typed access to the user store: section "Users", where every value name is scrambled (the
// stored user names, "supervisor", "defineusers"), and the scrambled "ForceLogin" of "Options".
// Names given here are the plain stored names (lower case); the scrambling stays inside. Every call
// reads the store afresh.
class UsersSettings
{
public:
    explicit UsersSettings(SettingsStore& store);

    // Whether users must identify themselves: "DefineUsers", kept in the user store under its
    // scrambled name.
    bool identificationRequired() const;
    bool setIdentificationRequired(bool required);

    // "ForceLogin": a login (and a refused user's supervisor prompt) within 30 seconds or a hang-up.
    bool forceLogin() const;
    bool setForceLogin(bool force);

    // The stored form of a user's (or "supervisor"'s) password; empty when there is none.
    // A secret: never log or show it.
    QString storedPassword(const QString& storedName) const;
    bool setStoredPassword(const QString& storedName, const QString& storedForm);
    void removeUser(const QString& storedName);
    // Every name of the section in the order written, decoded; reserved names included.
    QStringList storedNames() const;

private:
    SettingsStore& m_store;
};

} // namespace taviro
