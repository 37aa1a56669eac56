#pragma once

#include <QString>
#include <QStringList>

namespace taviro {

// Where the users and their passwords are kept: this program's own settings (UserStore), or the
// system service, which keeps them for the whole machine.
class UserDirectory
{
public:
    virtual ~UserDirectory() = default;

    // Display names of the stored users.
    virtual QStringList users() const = 0;
    virtual bool hasUser(const QString& name) const = 0;
    // False when the password could not be stored.
    virtual bool saveUserPassword(const QString& name, const QString& password) = 0;
    virtual void deleteUser(const QString& name) = 0;
    // Why the latest change failed, when the place says; empty otherwise.
    virtual QString lastProblem() const { return {}; }
};

} // namespace taviro
