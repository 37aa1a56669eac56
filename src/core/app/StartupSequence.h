#pragma once

#include <QString>

#include <functional>

namespace taviro {

class CrashRecovery;
class ErrorReporter;
class Prompts;
class SettingsStore;
class SingleInstance;
class Supervision;
class UsageLog;

// What the program does before its first tick, with or without a window: keeps to one running
// copy, chooses and repairs the usage log, tests its version, opens it, and enters a session that
// a crash cut short. Each step runs on its own; a failing one is reported and the next one runs.
class StartupSequence
{
public:
    enum class Result
    {
        Started,
        AlreadyRunning
    };

    StartupSequence(Supervision& supervision, SettingsStore& settings, UsageLog& log,
                    SingleInstance& instance, CrashRecovery& recovery, Prompts& prompts,
                    ErrorReporter& errors);

    Result run();

    // The usage log chosen at start-up, whether or not it could be opened.
    QString databasePath() const { return m_databasePath; }

    // What to do when the log is of an earlier version: the database menu's "Open New Database"
    // where there is one. Without it the program goes on with the log it has.
    void setOpenNewDatabase(std::function<void()> command) { m_openNewDatabase = std::move(command); }

    static QString startupErrorMessage();
    static QString earlierVersionMessage();

private:
    bool step(const QString& source, const std::function<void()>& work);

    Supervision& m_supervision;
    SettingsStore& m_settings;
    UsageLog& m_log;
    SingleInstance& m_instance;
    CrashRecovery& m_recovery;
    Prompts& m_prompts;
    ErrorReporter& m_errors;
    std::function<void()> m_openNewDatabase;
    QString m_databasePath;
};

} // namespace taviro
