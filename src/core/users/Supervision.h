#pragma once

#include <QString>

namespace taviro {

// Who is using the Internet now and what the supervisor has allowed: the one owner of the current
// user and the supervision flags. "World" stands for usage with nobody logged in.
class Supervision
{
public:
    static inline const QString World = QStringLiteral("World");

    bool usersEnabled() const { return m_usersEnabled; }
    void setUsersEnabled(bool enabled) { m_usersEnabled = enabled; }

    QString currentUser() const { return m_currentUser; }
    void setCurrentUser(const QString& user) { m_currentUser = user; }
    bool nobodyLoggedIn() const { return m_currentUser.compare(World, Qt::CaseInsensitive) == 0; }

    // The supervisor gave the password for the action being asked about.
    bool supervisorConfirmed() const { return m_supervisorConfirmed; }
    void setSupervisorConfirmed(bool confirmed) { m_supervisorConfirmed = confirmed; }
    // The supervisor let a refused user stay online until the session ends.
    bool supervisorOverride() const { return m_supervisorOverride; }
    void setSupervisorOverride(bool overridden) { m_supervisorOverride = overridden; }

private:
    bool m_usersEnabled = false;
    QString m_currentUser = World;
    bool m_supervisorConfirmed = false;
    bool m_supervisorOverride = false;
};

} // namespace taviro
