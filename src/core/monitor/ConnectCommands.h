#pragma once

#include <QString>

namespace taviro {

class ConnectionLayer;
class ErrorReporter;
class MonitorHooks;
class Prompts;
class SessionRecorder;
class UsageTotals;
struct MonitorState;

// The commands of the "Connection" frame: choosing the account whose figures are shown, dialling
// it and hanging up. Whether a dial worked is seen by the monitor's next tick, never here; the
// frame's controls follow the monitor and the hang-up, never the button presses.
class ConnectCommands
{
public:
    ConnectCommands(MonitorState& state, ConnectionLayer& connection, SessionRecorder& recorder,
                    UsageTotals& totals, MonitorHooks& hooks, Prompts& prompts, ErrorReporter& errors);

    // The person chose an entry of the account list: its figures are shown from now on. Ignored
    // while a session runs, whose account cannot change.
    void ChooseAccount(const QString& entryName);
    // Dials the entry as the system names it (apostrophes kept), once the limit and permission
    // checks allow it.
    void Connect(const QString& entryName);
    // Hangs up the running session's connection; false when the hang-up failed (and was reported).
    bool Disconnect();

    static QString noAccountMessage();
    static QString dialFailedMessage();
    static QString chooseErrorMessage();
    static QString connectErrorMessage();
    static QString disconnectErrorMessage();

private:
    MonitorState& m_state;
    ConnectionLayer& m_connection;
    SessionRecorder& m_recorder;
    UsageTotals& m_totals;
    MonitorHooks& m_hooks;
    Prompts& m_prompts;
    ErrorReporter& m_errors;
};

} // namespace taviro
