#pragma once

#include <QString>

namespace taviro {

class ConnectionLayer;
class ErrorReporter;
class SessionRecorder;

// The entry of the running session's connection, even if another one (a VPN) has become the
// active connection since; the active entry when no session runs.
QString sessionEntryName(const ConnectionLayer& connection, const SessionRecorder& recorder);

// Hangs up `entryName`, reporting a failure (thrown, or refused by the system) with the one
// message every hang-up of the program gives; false when it failed.
bool hangUpReportingFailure(ConnectionLayer& connection, ErrorReporter& errors, const QString& entryName);
QString disconnectErrorMessage();

} // namespace taviro
