#pragma once

#include "storage/usagelog/UsageLogRepairOutcome.h"

#include <QString>

#include <functional>
#include <optional>

namespace taviro {

class CrashRecovery;
class ErrorReporter;
class Prompts;
class SettingsStore;
class SingleInstance;
class Supervision;
class UsageLog;
struct UsageLogCondition;

// What the program does before its first tick, with or without a window: keeps to one running
// copy, chooses the usage log, tells damage from a wrong key and from an earlier version and
// mends what can be mended, opens it, and enters a session that a crash cut short. Each step runs
// on its own; a failing one is reported and the next one runs. When no log can be used the
// program does not record, and notRecordingReason() says why.
class StartupSequence
{
public:
    enum class Result
    {
        Started,
        AlreadyRunning,
        CannotStart // the profile folder cannot be used; notRecordingReason() says why
    };

    StartupSequence(Supervision& supervision, SettingsStore& settings, UsageLog& log,
                    SingleInstance& instance, CrashRecovery& recovery, Prompts& prompts,
                    ErrorReporter& errors);

    Result run();

    // A log too large to read whole before the window appears is checked on a worker instead
    // (the desktop program): run() then leaves it closed, and the check's outcome comes to
    // finishLogCheck(). Logs below this size are checked at once, in a few milliseconds.
    void setCheckLargeLogsLater(bool later) { m_checkLargeLogsLater = later; }
    static constexpr qint64 CheckLaterFromBytes = 2 * 1024 * 1024;
    // The check that run() left to a worker: what it must be told. Nothing when none is waited for.
    struct PendingCheck
    {
        QString path;
        QString key;
        QString backupPath;
        bool changedElsewhere = false;
    };
    const std::optional<PendingCheck>& pendingCheck() const { return m_pendingCheck; }
    // Goes on from where run() left the log to its check: mends or opens it as the check found it,
    // and enters a session that a crash cut short. `totalsRebuilt`: the worker summed the account
    // totals afresh already. `rescue`: the worker rescued the damaged or missing log already, and
    // this is what it did. A log opened meanwhile (another one chosen) is kept as it is.
    void finishLogCheck(const UsageLogCondition& condition, bool totalsRebuilt,
                        const std::optional<RepairOutcome>& rescue = std::nullopt);

    // The usage log chosen at start-up, whether or not it could be opened.
    QString databasePath() const { return m_databasePath; }
    // Why no session is being recorded; empty while the log is open.
    QString notRecordingReason() const;

    // What to do when the log is of an earlier version: the database menu's "Open New Database"
    // where there is one. Without it the program does not record.
    void setOpenNewDatabase(std::function<void()> command) { m_openNewDatabase = std::move(command); }

    static QString startupErrorMessage();
    static QString earlierVersionMessage();
    static QString identificationWithoutSupervisorMessage();

private:
    // Opens the log at the database path for recording (known sound), and notes that it is open.
    // False, or the error when `throwing`, when it cannot be opened.
    bool openRecordingLog(const QString& key, bool throwing = false);
    bool step(const QString& source, const std::function<void()>& work);
    void readIdentification();
    void openUsageLog();
    // What start-up does with the log once it knows its condition.
    void useLog(const UsageLogCondition& condition, bool changedElsewhere);
    // Asks for the key until one opens the log or the person gives up; true when one did.
    bool askForKey();
    void restore(const QString& reason);
    // Asks whether the backup should take the place of a log that cannot be used; true when it
    // did and the log is open.
    bool offerBackup(const QString& reason);
    // Offers a new, empty log beside a file of an earlier version; true when it is open.
    bool offerNewLog();

    Supervision& m_supervision;
    SettingsStore& m_settings;
    UsageLog& m_log;
    SingleInstance& m_instance;
    CrashRecovery& m_recovery;
    Prompts& m_prompts;
    ErrorReporter& m_errors;
    std::function<void()> m_openNewDatabase;
    QString m_databasePath;
    QString m_notRecording;
    bool m_checkLargeLogsLater = false;
    std::optional<PendingCheck> m_pendingCheck;
    // The rescue the check's worker made, taken by restore() in place of its own.
    std::optional<RepairOutcome> m_rescued;
};

} // namespace taviro
