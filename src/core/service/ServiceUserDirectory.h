#pragma once

#include "service/ServiceReply.h"

#include "users/UserDirectory.h"

namespace taviro {

class SystemServiceClient;

// The system service's users, changed with the supervisor's password given once for the options
// window; the passwords typed go to the service, which hashes and stores them.
class ServiceUserDirectory : public UserDirectory
{
public:
    ServiceUserDirectory(SystemServiceClient& service, const QString& supervisorPassword);

    QStringList users() const override;
    bool hasUser(const QString& name) const override;
    bool saveUserPassword(const QString& name, const QString& password) override;
    void deleteUser(const QString& name) override;

    QString lastProblem() const override { return m_lastReply.message; }
    // The supervisor's password as it is now: changed here, it is the new one.
    QString supervisorPassword() const { return m_supervisorPassword; }

private:
    SystemServiceClient& m_service;
    QString m_supervisorPassword;
    ServiceReply m_lastReply;
};

} // namespace taviro
