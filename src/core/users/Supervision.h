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
    // The supervisor let the refused user logged in now stay online until the session ends; it
    // does not pass to another user who logs in meanwhile.
    bool supervisorOverride() const
    {
        return !m_overriddenFor.isEmpty() && m_overriddenFor.compare(m_currentUser, Qt::CaseInsensitive) == 0;
    }
    void setSupervisorOverride(bool overridden) { m_overriddenFor = overridden ? m_currentUser : QString(); }
    // The supervisor let this session (or the one being dialled) go on over the account's limits:
    // they no longer hang it up.
    bool limitsOverridden() const { return m_limitsOverridden; }
    void setLimitsOverridden(bool overridden) { m_limitsOverridden = overridden; }
    // The session ended: what the supervisor allowed for it ends with it.
    void endSessionOverrides()
    {
        m_overriddenFor.clear();
        m_limitsOverridden = false;
    }

private:
    bool m_usersEnabled = false;
    QString m_currentUser = World;
    bool m_supervisorConfirmed = false;
    QString m_overriddenFor;
    bool m_limitsOverridden = false;
};

} // namespace taviro
