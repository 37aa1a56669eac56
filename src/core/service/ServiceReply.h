#pragma once

#include <QString>

namespace taviro {

// How a call to the system service went: nothing on success, else the D-Bus error's name and the
// service's message.
struct ServiceReply
{
    QString errorName;
    QString message;

    bool ok() const { return errorName.isEmpty(); }
    // A wrong password, or the wait that follows too many of them.
    bool isPasswordRefused() const
    {
        return errorName.endsWith(QLatin1String(".WrongPassword")) ||
               errorName.endsWith(QLatin1String(".Wait"));
    }
};

} // namespace taviro
