#pragma once

#include "accounts/CostFigures.h"
#include "accounts/RemainingFigures.h"
#include "accounts/SharedFigures.h"
#include "accounts/UsageFigures.h"
#include "accounts/UsageTotals.h"
#include "app/ExitRules.h"
#include "app/SingleInstance.h"
#include "app/StartupSequence.h"
#include "maintenance/DatabaseCommands.h"
#include "maintenance/MissedSessions.h"
#include "prompts/ErrorReporter.h"
#include "session/CrashRecovery.h"
#include "session/MeteredAtWarning.h"
#include "session/Monitor.h"
#include "session/MonitorHooks.h"
#include "session/SessionLogin.h"
#include "session/SessionMirror.h"
#include "session/SessionRecorder.h"
#include "session/SystemDateGuard.h"
#include "session/TotalsRefresh.h"
#include "session/UsageLimitPrompt.h"
#include "storage/usagelog/UsageLog.h"
#include "users/Supervision.h"

#include <QObject>

#include <functional>
#include <memory>

namespace taviro {

class Clock;
class ConnectionLayer;
class Prompts;
class SharedFiguresPoller;
class SharedLogSender;
class SettingsStore;
class SystemDateService;
class UserPermissionGate;
class UsageLogCheck;

// The program without its windows: the monitor, the recording, start-up and exit, wired together.
// The desktop program and the headless one both build one and differ only in their prompts and
// in what they show.
class Application : public QObject
{
    Q_OBJECT

public:
    // Without a date service the system's own (org.freedesktop.timedate1) is used; the connection
    // backend follows the "ConnectionBackend" setting unless TAVIRO_BACKEND names another.
    Application(SettingsStore& settings, const Clock& clock, Prompts& prompts,
                SystemDateService* dateService = nullptr, QObject* parent = nullptr);
    ~Application() override;

    StartupSequence::Result start();
    // Why no session is being recorded (no usable log); empty while recording works.
    QString notRecordingReason() const { return m_startup.notRecordingReason(); }
    // Lets the monitor tick once a second from now on; while the log is being checked, from the
    // check's successful end on.
    void startMonitoring();
    // Large logs that start-up must read whole are checked on a worker (the desktop program):
    // start() returns at once, and nothing is recorded or written until the check has passed.
    void setCheckLargeLogsLater(bool later) { m_startup.setCheckLargeLogsLater(later); }
    // What is done with the log after a start that must read it whole, in this order; the monitor
    // waits and nothing else may change the log until it is done.
    enum class LogWork
    {
        None,
        Checking,  // read on a worker; the log is not open yet
        Repairing, // rescued on the same worker from its backup and what can still be read
        BackingUp  // open, and backed up after the interrupted session was entered
    };
    LogWork logWork() const { return m_logWork; }
    bool isCheckingLog() const { return m_logWork != LogWork::None; }
    // Runs the exit rules; on End or Restart the monitor has stopped and the log is closed, and
    // on Restart a new copy has been started.
    ExitDecision exit(ExitReason mode);

    // How a new copy is started on a restart; by default this program with its arguments.
    void setRestarter(std::function<bool()> restarter) { m_restarter = std::move(restarter); }

    // Hangs up the session's connection on the program's own account (a limit, a countdown run
    // out), reporting a failure; hungUp() follows when it worked.
    bool hangUpBecause(const QString& why);
    // The same without reporting a failure: for a hang-up tried again each second until it works.
    void hangUpQuietly(const QString& why);

    // Nobody can answer a dialog (the headless program): a missing login and a refused user are
    // reported, never asked about, and the line stays up. Says so once when users must identify
    // themselves.
    void superviseUnattended();

    const Clock& clock() const { return m_clock; }
    Supervision& supervision() { return m_supervision; }
    SessionLogin& sessionLogin() { return m_sessionLogin; }
    UsageFigures& figures() { return m_figures; }
    // The figures of every machine in the shared log; not enabled without one.
    SharedFigures& sharedFigures() { return m_shared; }
    RemainingFigures& remaining() { return m_remaining; }
    CostFigures& costs() { return m_costs; }
    UsageLimitPrompt& limitPrompt() { return m_limitPrompt; }
    MonitorHooks& hooks() { return m_hooks; }
    UsageLog& usageLog() { return m_log; }
    ConnectionLayer& connection() { return *m_connection; }
    ErrorReporter& errors() { return m_errors; }
    SessionMirror& mirror() { return m_mirror; }
    UsageTotals& totals() { return m_totals; }
    TotalsRefresh& totalsRefresh() { return m_refresh; }
    SystemDateGuard& dateGuard() { return m_dateGuard; }
    SessionRecorder& recorder() { return m_recorder; }
    Monitor& monitor() { return m_monitor; }
    StartupSequence& startup() { return m_startup; }
    SingleInstance& instance() { return m_instance; }
    SettingsStore& settings() { return m_settings; }
    Prompts& prompts() { return m_prompts; }
    DatabaseCommands& databaseCommands() { return m_databaseCommands; }
    MissedSessions& missedSessions() { return m_missedSessions; }

signals:
    // Rows of the log were added or replaced outside the running row.
    void historyChanged();
    // A backup of the log on its own thread has ended, whichever way.
    void backgroundWorkFinished();
    // The program hung up `entry` by itself; `why` says why, or is empty.
    void hungUp(const QString& entry, const QString& why);
    // The work on the log after its check (logWork()) began, went on to its next step or ended; at
    // its end the log is open, mended, or notRecordingReason() says why not.
    void logCheckChanged();

private:
    void repairUsageLog();
    void startLogCheck();
    void finishLogCheck();
    void recoveryBackupEnded();
    void finishLogWork();
    void setLogWork(LogWork work);
    void tellLogWriteFailed(const QString& reason);
    void tellLogWriteRecovered();
    void plugInLimitsAndCosts();
    void startSharedFigures();
    void startSharedSending();
    void restartSharedSending();
    void holdSharedSending();
    void resumeSharedSending();
    void askSharedFiguresAgain();
    void shutDown();

    SettingsStore& m_settings;
    const Clock& m_clock;
    Prompts& m_prompts;
    Supervision m_supervision;
    UsageFigures m_figures;
    RemainingFigures m_remaining;
    CostFigures m_costs;
    MonitorHooks m_hooks;
    UsageLog m_log;
    std::unique_ptr<SystemDateService> m_ownDateService;
    SystemDateService& m_dateService;
    std::unique_ptr<ConnectionLayer> m_connection;
    ErrorReporter m_errors;
    UsageLimitPrompt m_limitPrompt;
    SessionMirror m_mirror;
    UsageTotals m_totals;
    TotalsRefresh m_refresh;
    SessionRecorder m_recorder;
    SystemDateGuard m_dateGuard;
    CrashRecovery m_recovery;
    Monitor m_monitor;
    DatabaseCommands m_databaseCommands;
    MissedSessions m_missedSessions;
    SessionLogin m_sessionLogin;
    SingleInstance m_instance;
    StartupSequence m_startup;
    ExitRules m_exitRules;
    std::function<bool()> m_restarter;
    UserPermissionGate* m_permissionGate = nullptr;
    MeteredAtWarning m_metered;
    SharedFigures m_shared;
    std::unique_ptr<SharedFiguresPoller> m_sharedPoller;
    // Sends the log's rows to the shared log while the monitor runs; stopped before the log closes.
    std::unique_ptr<SharedLogSender> m_sharedSender;
    // Stopped while the log's file is replaced in place, to start again afterwards.
    bool m_sendingHeld = false;
    bool m_monitoringWanted = false;
    LogWork m_logWork = LogWork::None;
    bool m_awaitingRecoveryBackup = false;
    bool m_endingLogCheck = false;
    // Last, so that a check still running stops before anything it reports to goes.
    std::unique_ptr<UsageLogCheck> m_logCheck;
};

} // namespace taviro
