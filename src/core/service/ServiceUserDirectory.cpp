/*
 * Implements the user directory through service calls, sending the supervisor's password with each
 * change and keeping the last reply for lastProblem.
 */
#include "service/ServiceUserDirectory.h"

#include "service/SystemServiceClient.h"

#include "users/UserStore.h"

namespace taviro {

ServiceUserDirectory::ServiceUserDirectory(SystemServiceClient& service, const QString& supervisorPassword)
    : m_service(service)
    , m_supervisorPassword(supervisorPassword)
{}

QStringList ServiceUserDirectory::users() const
{
    QStringList names;
    // A failed call leaves names empty, so the list then reads as empty.
    m_service.users(&names);
    return names;
}

bool ServiceUserDirectory::hasUser(const QString& name) const
{
    // The name is put through storedName and then displayName, so it is compared as its display
    // name.
    return users().contains(UserStore::displayName(UserStore::storedName(name)));
}

bool ServiceUserDirectory::saveUserPassword(const QString& name, const QString& password)
{
    m_lastReply = UserStore::storedName(name) == UserStore::Supervisor
                      ? m_service.setSupervisorPassword(password, m_supervisorPassword)
                      : m_service.setUserPassword(name, password, m_supervisorPassword);
    // Only an accepted change of the supervisor's own password replaces the stored one.
    if (m_lastReply.ok() && UserStore::storedName(name) == UserStore::Supervisor) {
        // Later changes of this window are made with the new password.
        m_supervisorPassword = password;
    }
    return m_lastReply.ok();
}

void ServiceUserDirectory::deleteUser(const QString& name)
{
    m_lastReply = m_service.removeUser(name, m_supervisorPassword);
}

} // namespace taviro
