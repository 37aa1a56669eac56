#include "session/HangUp.h"

#include "net/ConnectionLayer.h"
#include "prompts/ErrorReporter.h"

#include <QCoreApplication>

namespace taviro {

QString disconnectErrorMessage()
{
    return QCoreApplication::translate(
        "ConnectCommands", "Taviro cannot disconnect your Dial-Up Connection.  Please disconnect by "
                           "using the Windows Connection Dialog Box.");
}

bool hangUpReportingFailure(ConnectionLayer& connection, ErrorReporter& errors)
{
    HangUpResult result;
    if (!errors.guard(QStringLiteral("Disconnect"), disconnectErrorMessage(), false,
                      [&] { result = connection.disconnectActive(); })) {
        return false;
    }
    // A hang-up the system refused would otherwise look like one that worked.
    if (!result.ok) {
        errors.reportFailure(QStringLiteral("Disconnect"), result.message, disconnectErrorMessage(), false);
    }
    return result.ok;
}

} // namespace taviro
