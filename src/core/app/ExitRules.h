#pragma once

#include <QString>

#include <functional>

namespace taviro {

class ErrorReporter;
class Monitor;
class MonitorHooks;
class Prompts;
class SessionMirror;
class SessionRecorder;
class SettingsStore;
class Supervision;
class UsageLog;

// How the program was asked to end.
enum class ExitReason
{
    ExitCommand = -1, // the tray menu's exit
    CloseBox = 0,
    ByCode = 1,
    SessionEnd = 2,    // the desktop session is ending
    EndedBySignal = 3, // ended from outside: SIGTERM, SIGINT, SIGHUP
};

enum class ExitDecision
{
    Cancel,  // the program goes on
    End,     // end now
    Restart, // start a new copy, then end (a forced end while users must identify themselves)
};

// The exit rules: the log is backed up and the crash mirror cleared whatever follows, then the
// program ends, restarts or asks, by how it was asked to end. A session still online when the
// program ends gets the moment of the end as its log-off time, so its row does not look like a
// running one afterwards; an exit that is cancelled leaves it running and marked for recovery.
class ExitRules
{
public:
    ExitRules(const Monitor& monitor, Supervision& supervision, SettingsStore& settings, UsageLog& log,
              SessionMirror& mirror, SessionRecorder& recorder, Prompts& prompts, ErrorReporter& errors,
              MonitorHooks& hooks);

    ExitDecision decideExit(ExitReason mode);

    static QString exitErrorMessage();
    static QString exitQuestion();
    static QString supervisedExitQuestion();

private:
    ExitDecision decide(ExitReason mode);
    bool askToExit(const QString& question);
    void backUpAndClearMirror();
    void completeRunningRow();
    bool step(const QString& source, const std::function<void()>& work);

    const Monitor& m_monitor;
    Supervision& m_supervision;
    SettingsStore& m_settings;
    UsageLog& m_log;
    SessionMirror& m_mirror;
    SessionRecorder& m_recorder;
    Prompts& m_prompts;
    ErrorReporter& m_errors;
    MonitorHooks& m_hooks;
};

} // namespace taviro
