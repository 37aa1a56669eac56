#pragma once

#include <QString>

namespace taviro {

class ConnectionLayer;
class ErrorReporter;

// Hangs up the active connection, reporting a failure (thrown, or refused by the system) with the
// one message every hang-up of the program gives; false when it failed.
bool hangUpReportingFailure(ConnectionLayer& connection, ErrorReporter& errors);

QString disconnectErrorMessage();

} // namespace taviro
