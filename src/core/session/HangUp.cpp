/*
 * Gives the program one way to hang up. It picks the entry whose session is running, falling back
 * to the active one, then hangs it up through the connection layer, so a thrown error and a
 * refusal end in the same reported message.
 */
#include "session/HangUp.h"

#include "net/ConnectionLayer.h"
#include "prompts/ErrorReporter.h"
#include "session/SessionRecorder.h"

#include <QCoreApplication>

namespace taviro {

QString disconnectErrorMessage()
{
    return QCoreApplication::translate(
        "ConnectCommands", "Taviro cannot disconnect your connection.  Please disconnect by using your "
                           "system's network settings.");
}

QString sessionEntryName(const ConnectionLayer& connection, const SessionRecorder& recorder)
{
    // The recorded session's account names its entry; when no entry carries that account anymore,
    // the active connection's entry is used instead.
    if (recorder.isRecording()) {
        if (const QString sessionEntry = connection.entryNameOf(recorder.session().account);
            !sessionEntry.isEmpty()) {
            return sessionEntry;
        }
    }
    return connection.active().entryName;
}

bool hangUpReportingFailure(ConnectionLayer& connection, ErrorReporter& errors, const QString& entryName)
{
    HangUpResult result;
    // False from the guard means the call threw, and that failure was already reported there;
    // result would otherwise keep its default.
    if (!errors.guard(QStringLiteral("Disconnect"), disconnectErrorMessage(), false,
                      [&] { result = connection.disconnectActive(entryName); })) {
        return false;
    }
    // A hang-up the system refused would otherwise look like one that worked.
    if (!result.ok) {
        errors.reportFailure(QStringLiteral("Disconnect"), result.message, disconnectErrorMessage(), false);
    }
    return result.ok;
}

} // namespace taviro
