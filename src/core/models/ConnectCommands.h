#pragma once

#include <QString>

namespace taviro {

class ConnectionLayer;
class ErrorReporter;
class Monitor;
class MonitorHooks;
class Prompts;
class SessionRecorder;
class TotalsRefresh;
class UsageTotals;

// The commands of the "Connection" frame: choosing the account whose figures are shown, dialling
// it and hanging up. Whether a dial worked is seen by the monitor's next tick, never here; the
// frame's controls follow the monitor and the hang-up, never the button presses.
class ConnectCommands
{
public:
    ConnectCommands(const Monitor& monitor, ConnectionLayer& connection, SessionRecorder& recorder,
                    UsageTotals& totals, TotalsRefresh& refresh, MonitorHooks& hooks, Prompts& prompts,
                    ErrorReporter& errors);

    // The person chose an entry of the account list: its figures are shown from now on. Ignored
    // while a session runs, whose account cannot change.
    void chooseAccount(const QString& entryName);
    // The entry last chosen in the account list, as the system names it.
    QString chosenEntry() const { return m_chosenEntry; }
    // Dials the entry as the system names it (apostrophes kept), once the limit and permission
    // checks allow it.
    void connectTo(const QString& entryName);
    // Hangs up the running session's connection; false when the hang-up failed (and was reported).
    bool disconnectActive();

    static QString noAccountMessage();
    static QString dialFailedMessage();
    static QString chooseErrorMessage();
    static QString connectErrorMessage();
    static QString disconnectErrorMessage();

private:
    const Monitor& m_monitor;
    ConnectionLayer& m_connection;
    SessionRecorder& m_recorder;
    UsageTotals& m_totals;
    TotalsRefresh& m_refresh;
    MonitorHooks& m_hooks;
    Prompts& m_prompts;
    ErrorReporter& m_errors;
    QString m_chosenEntry;
};

} // namespace taviro
