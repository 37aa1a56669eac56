#pragma once

#include <QString>

#include <functional>

namespace taviro {

class Clock;
class ErrorReporter;
class MonitorHooks;
class Prompts;
class SettingsStore;
class Supervision;
class UsageLog;

// What the database commands work with.
struct MaintenanceParts
{
    const Clock& clock;
    SettingsStore& settings;
    UsageLog& log;
    Prompts& prompts;
    ErrorReporter& errors;
    Supervision& supervision;
    MonitorHooks& hooks;
    std::function<bool()> online;
    // The log is being checked, repaired or backed up after a start that must read it whole.
    std::function<bool()> logBusy = {};
};

// Why the log may not be changed while it is being checked or mended.
QString logBusyMessage();
// Asks for the supervisor password when users must be identified; true when the action may go on.
bool supervisorAllows(const MaintenanceParts& parts);
// The log is only read here while the service records into it, or it is being checked or mended
// on a worker: says so and returns false.
bool logMayChange(const MaintenanceParts& parts);
// Both, in that order: a command that changes the log asks nobody for a password it cannot use.
bool mayChangeTheLog(const MaintenanceParts& parts);

} // namespace taviro
