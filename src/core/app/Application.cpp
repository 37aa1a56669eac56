/*
 * Builds the application core and wires its parts together: settings, clock, connection layer,
 * usage log, figures, limits, costs, recovery, the monitor and shared-log exchange. start runs the
 * startup sequence and may start an asynchronous whole-log check. While that check, or a recovery
 * backup it triggers, is running, startMonitoring is deferred. finishLogWork then resumes it.
 * Shared sending is held around log replacement and repair. Shared figures from the poller flow
 * into SharedFigures and are mirrored to a file for the command line. exit and shutDown stop these
 * parts in order and close the log.
 */
#include "app/Application.h"

#include "accounts/AccountCost.h"
#include "accounts/SharedFiguresRecord.h"
#include "base/TimedateService.h"
#include "net/ConnectionLayer.h"
#include "net/ConnectionLayerFactory.h"
#include "net/ConnectionOptions.h"
#include "prompts/Prompts.h"
#include "session/HangUp.h"
#include "session/UsageLimits.h"
#include "sharedlog/SharedFiguresPoller.h"
#include "sharedlog/SharedLogAddress.h"
#include "sharedlog/SharedLogSender.h"
#include "storage/SettingsStore.h"
#include "storage/settings/OptionsSettings.h"
#include "storage/settings/SharedLogSettings.h"
#include "storage/usagelog/BackgroundBackup.h"
#include "storage/usagelog/UsageLogCheck.h"
#include "storage/usagelog/UsageLogFiles.h"
#include "storage/usagelog/UsageLogKeyCache.h"
#include "users/UnattendedLoginGate.h"
#include "users/UserPermissionGate.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>

namespace taviro {

namespace {

// Owns a TimedateService only when none is given. The m_dateService initializer reads
// m_ownDateService, so it depends on that member being initialized first.
std::unique_ptr<SystemDateService> ownDateServiceUnless(SystemDateService* given, const Clock& clock)
{
    if (given) {
        return nullptr;
    }
    return std::make_unique<TimedateService>(clock);
}

// The backend and the dial and hang-up commands come from the options at construction time.
std::unique_ptr<ConnectionLayer> connectionFromSettings(SettingsStore& settings, const Clock& clock)
{
    OptionsSettings options(settings);
    ConnectionOptions connection;
    connection.dialCommand = options.dialCommand();
    connection.hangUpCommand = options.hangUpCommand();
    return createConnectionLayer(options.connectionBackend(), connection, clock);
}

// Starts the same executable with the same arguments (minus the program path), detached. Returns
// whether it started.
bool startThisProgramAgain()
{
    return QProcess::startDetached(QCoreApplication::applicationFilePath(),
                                   QCoreApplication::arguments().mid(1));
}

} // namespace

// Many members take references to earlier members. The lambdas capture this and are only called
// after construction, when all members exist.
Application::Application(SettingsStore& settings, const Clock& clock, Prompts& prompts,
                         SystemDateService* dateService, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_clock(clock)
    , m_prompts(prompts)
    , m_ownDateService(ownDateServiceUnless(dateService, clock))
    , m_dateService(dateService ? *dateService : *m_ownDateService)
    , m_connection(connectionFromSettings(settings, clock))
    , m_errors(prompts, [this] { repairUsageLog(); })
    , m_limitPrompt([this] { return m_monitor.isOnline(); }, prompts, [this] { hangUpBecause({}); })
    , m_mirror(settings)
    , m_totals(clock, settings, m_log, m_figures)
    , m_refresh(m_totals, m_figures, m_hooks)
    , m_recorder(clock, *m_connection, m_log, settings, m_mirror, m_figures, m_refresh, m_supervision,
                 m_hooks)
    , m_dateGuard(prompts, m_dateService)
    , m_recovery(settings, m_mirror, m_log, prompts, m_errors)
    , m_monitor(clock, *m_connection, m_recorder, m_totals, m_refresh, m_supervision, m_dateGuard, m_log,
                m_hooks, m_errors)
    , m_databaseCommands(MaintenanceParts{clock, settings, m_log, prompts, m_errors, m_supervision, m_hooks,
                                          [this] { return m_monitor.isOnline(); },
                                          [this] {
                                              // Counts as busy while the log is checked or any
                                              // database command is running.
                                              return isCheckingLog() || m_databaseCommands.work() !=
                                                                            DatabaseCommands::Work::None;
                                          }})
    , m_missedSessions(m_databaseCommands.parts())
    , m_sessionLogin(clock, m_supervision, m_recorder, m_monitor)
    , m_instance(settings)
    , m_startup(m_supervision, settings, m_log, m_instance, m_recovery, prompts, m_errors)
    , m_exitRules(m_monitor, m_supervision, settings, m_log, m_mirror, m_recorder, prompts, m_errors, m_hooks)
    , m_restarter(startThisProgramAgain)
    , m_metered(settings, m_totals, m_figures, *m_connection)
    , m_shared(clock, settings, m_log, m_totals, m_figures)
{
    plugInLimitsAndCosts();
    UserPermissionGate::Actions actions;
    actions.online = [this] {
        return m_monitor.isOnline();
    };
    actions.hangUp = [this] {
        hangUpBecause({});
    };
    // Stores the answer in the supervision state and returns that stored value.
    actions.askSupervisorPassword = [this](bool countdown) {
        m_supervision.setSupervisorConfirmed(m_hooks.supervisor().askSupervisorPassword(countdown));
        return m_supervision.supervisorConfirmed();
    };
    actions.runningRow = [this] {
        return m_totals.runningSegment();
    };
    // Gives zeros unless shared figures are on and the asked user matches the shared user
    // case-insensitively. The period is chosen from the dates: no last date means Total, equal
    // dates mean Daily, and anything else means Monthly. For example, first equal to last gives
    // the other machines' use today.
    actions.otherMachinesUse = [this](const QString& user, const QDate& first, const QDate& last) {
        if (!m_shared.enabled() || user.compare(m_shared.user(), Qt::CaseInsensitive) != 0) {
            return UsageSums{};
        }
        const UsagePeriod period = !last.isValid() ? UsagePeriod::Total
                                   : first == last ? UsagePeriod::Daily
                                                   : UsagePeriod::Monthly;
        return UsageSums{m_shared.otherUserNumber(period, UsageKind::Time),
                         m_shared.otherUserNumber(period, UsageKind::Data), 0};
    };
    auto permissions = std::make_unique<UserPermissionGate>(m_supervision, settings, m_log, clock, prompts,
                                                            std::move(actions));
    // Kept as a raw pointer while the hooks own the gate. It points to the gate only as long as
    // the hooks keep it.
    m_permissionGate = permissions.get();
    m_hooks.setPermissions(std::move(permissions));
    // The command line's copy of every machine's figures.
    connect(&m_shared, &SharedFigures::changed, this, [this] {
        // Every change rewrites the file next to the settings file, with the current time as its
        // write time.
        SharedFiguresRecord(QFileInfo(m_settings.filePath()).absolutePath()).write(m_shared, m_clock.now());
    });
    // A new user changes the shared query, so the poller gets the query again.
    connect(&m_sessionLogin, &SessionLogin::currentUserChanged, this, [this](const QString& user) {
        m_shared.setUser(user);
        askSharedFiguresAgain();
    });
    connect(&m_sessionLogin, &SessionLogin::currentUserChanged, &m_monitor, &Monitor::currentUserChanged);
    connect(&m_recorder, &SessionRecorder::historyChanged, this, &Application::historyChanged);
    connect(&m_recovery, &CrashRecovery::historyChanged, this, &Application::historyChanged);
    connect(&m_databaseCommands, &DatabaseCommands::historyChanged, this, &Application::historyChanged);
    connect(&m_missedSessions, &MissedSessions::historyChanged, this, &Application::historyChanged);
    m_startup.setOpenNewDatabase([this] { m_databaseCommands.openNewDatabase(); });
    connect(&m_databaseCommands, &DatabaseCommands::logReplaced, this, &Application::restartSharedSending);
    connect(&m_databaseCommands, &DatabaseCommands::logReleasing, this, &Application::holdSharedSending);
    connect(&m_databaseCommands, &DatabaseCommands::logReleased, this, &Application::resumeSharedSending);
    connect(&m_recorder, &SessionRecorder::logWriteFailed, this, &Application::tellLogWriteFailed);
    connect(&m_recorder, &SessionRecorder::logWriteRecovered, this, &Application::tellLogWriteRecovered);
    // The backups of a session's end and of midnight run on their own thread and report here.
    connect(&m_log.backgroundBackup(), &BackgroundBackup::failed, this, [this](const QString& reason) {
        // While DBase > Backup waits for its backup, that one's end says whether the log is backed up.
        if (m_databaseCommands.work() != DatabaseCommands::Work::BackingUp) {
            m_errors.reportFailure(QStringLiteral("BackupDatabase"), reason, Monitor::tickErrorMessage(),
                                   false);
        }
        recoveryBackupEnded();
        emit backgroundWorkFinished();
    });
    connect(&m_log.backgroundBackup(), &BackgroundBackup::backedUp, this, [this] {
        recoveryBackupEnded();
        emit backgroundWorkFinished();
    });
    // From here until recoveryBackupEnded, finishLogCheck does not finish the log work.
    connect(&m_recovery, &CrashRecovery::backupStarted, this, [this] {
        m_awaitingRecoveryBackup = true;
        setLogWork(LogWork::BackingUp);
    });
    connect(&m_metered, &MeteredAtWarning::refused, this, [](const QString& problem) {
        QTextStream(stderr) << QStringLiteral("Taviro: the connection's metered mark could not be changed: ")
                            << problem << '\n';
    });
    connect(m_connection.get(), &ConnectionLayer::detectionFailed, this,
            [this](const QString& message, const QString& detail) {
                m_errors.reportFailure(QStringLiteral("IsConnected"), detail, message, false);
            });
}

Application::~Application()
{
    // The shared-log workers go before the monitor stops.
    m_sharedSender.reset();
    m_sharedPoller.reset();
    m_monitor.stop();
    m_metered.clear();
}

StartupSequence::Result Application::start()
{
    // When a log check is pending, it returns before setResumable. finishLogWork sets that after
    // the check.
    const StartupSequence::Result result = m_startup.run();
    if (result == StartupSequence::Result::Started) {
        if (m_startup.pendingCheck()) {
            startLogCheck();
            return result;
        }
        m_databaseCommands.finishInterruptedUpkeep();
    }
    m_recorder.setResumable(m_recovery.resumableSegment());
    return result;
}

void Application::startLogCheck()
{
    const StartupSequence::PendingCheck& pending = *m_startup.pendingCheck();
    m_logCheck = std::make_unique<UsageLogCheck>();
    // Queued, so the outcome is handled from the event loop rather than inside the check's
    // emitting code.
    connect(m_logCheck.get(), &UsageLogCheck::finished, this, &Application::finishLogCheck,
            Qt::QueuedConnection);
    // Uses the check itself as the context, so a rescueStarted still queued when the check is
    // reset is dropped.
    connect(
        m_logCheck.get(), &UsageLogCheck::rescueStarted, m_logCheck.get(),
        [this] { setLogWork(LogWork::Repairing); }, Qt::QueuedConnection);
    m_logCheck->start(pending.path, pending.key, pending.backupPath, pending.changedElsewhere);
    setLogWork(LogWork::Checking);
}

void Application::setLogWork(LogWork work)
{
    // Emits only on an actual change.
    if (m_logWork != work) {
        m_logWork = work;
        emit logCheckChanged();
    }
}

void Application::finishLogCheck()
{
    // A check reset by shutDown before its queued signal arrives is ignored here.
    if (!m_logCheck) {
        return;
    }
    const UsageLogCheck::Outcome outcome = m_logCheck->outcome();
    m_logCheck.reset();
    qInfo("The usage log was read whole in %.1f s.", double(outcome.milliseconds) / 1000);
    // The backup after an interrupted session is entered runs on the log's backup thread while
    // the window says so; the monitor waits for it as for the check.
    m_recovery.setBackupOnItsOwnThread(true);
    // Guards this window, so that a recovery backup ending during the startup's questions does not
    // run finishLogWork underneath them.
    m_endingLogCheck = true;
    m_startup.finishLogCheck(outcome.condition, outcome.totalsRebuilt, outcome.rescue);
    m_endingLogCheck = false;
    m_recovery.setBackupOnItsOwnThread(false);
    if (m_logWork == LogWork::None) {
        // Ended meanwhile (a question's own event loop lets an exit through).
        return;
    }
    if (m_startup.pendingCheck()) {
        // Another key was given for the log: it is checked with that one.
        startLogCheck();
        return;
    }
    // When a recovery backup is still running, recoveryBackupEnded finishes the work later.
    if (!m_awaitingRecoveryBackup) {
        finishLogWork();
    }
}

// Only the backup that CrashRecovery started is awaited. Other backups ending do nothing here.
void Application::recoveryBackupEnded()
{
    if (!m_awaitingRecoveryBackup) {
        return;
    }
    m_awaitingRecoveryBackup = false;
    // Ended during a question of the check's end: that end goes on once the question is answered.
    if (!m_endingLogCheck && m_logWork == LogWork::BackingUp) {
        finishLogWork();
    }
}

// Runs once both the check and any recovery backup are done. It then starts monitoring if that was
// asked for meanwhile.
void Application::finishLogWork()
{
    if (m_log.isOpen()) {
        m_databaseCommands.finishInterruptedUpkeep();
    }
    m_recorder.setResumable(m_recovery.resumableSegment());
    setLogWork(LogWork::None);
    emit historyChanged();
    if (m_monitoringWanted) {
        startMonitoring();
    }
}

void Application::superviseUnattended()
{
    // Depends on the gate set in the constructor still being the one the hooks hold.
    m_permissionGate->setAttended(false);
    m_hooks.setLogin(std::make_unique<UnattendedLoginGate>(m_prompts));
    if (m_supervision.usersEnabled()) {
        // Only when users are enabled does the user need telling that supervision requires the
        // desktop.
        m_prompts.inform(UnattendedLoginGate::supervisionNeedsDesktopMessage());
    }
}

void Application::startMonitoring()
{
    // The crash record still holds the interrupted session until the checked log has it.
    m_monitoringWanted = isCheckingLog();
    if (m_monitoringWanted) {
        return;
    }
    // The command line opens the log with the kept key instead of deriving it at every call.
    if (m_log.isOpen()) {
        UsageLogKeyCache(QFileInfo(m_settings.filePath()).absolutePath()).keep(m_log.path(), m_log.key());
    }
    // The crash record's blocks are taken now, so that a session that starts on a full disk is
    // still kept.
    m_mirror.prepare();
    m_monitor.setActive(true);
    m_monitor.start();
    startSharedSending();
    startSharedFigures();
}

void Application::restartSharedSending()
{
    // The sender reads the outbox of the file it opened: another log is another outbox.
    if (m_sharedSender) {
        m_sharedSender.reset();
        startSharedSending();
    }
}

void Application::holdSharedSending()
{
    // A file replaced in place under an open connection would take that connection's
    // write-ahead log for its own.
    m_sendingHeld = m_sendingHeld || m_sharedSender != nullptr;
    m_sharedSender.reset();
}

void Application::resumeSharedSending()
{
    if (m_sendingHeld) {
        m_sendingHeld = false;
        startSharedSending();
    }
}

void Application::startSharedSending()
{
    QString problem;
    const std::optional<SharedLogSender::Target> target =
        SharedLogSender::targetFor(m_settings, m_log, &problem);
    // The problem is logged even when a target was found.
    if (!problem.isEmpty()) {
        qWarning().noquote() << problem;
    }
    // At most one sender runs.
    if (!target || m_sharedSender) {
        return;
    }
    m_sharedSender = std::make_unique<SharedLogSender>(*target);
    m_sharedSender->start();
}

void Application::startSharedFigures()
{
    SharedLogSettings sharedLog(m_settings);
    const QString conninfo = sharedLog.connectionString();
    // Gives up without a connection string, when a poller already runs, or when the address has a
    // problem.
    if (conninfo.isEmpty() || m_sharedPoller || !SharedLogAddress::problemWith(conninfo).isEmpty()) {
        return;
    }
    // Shared figures are enabled only when the machine id allows it, as checked just after.
    m_shared.setEnabled(sharedLog.machineId());
    if (!m_shared.enabled()) {
        return;
    }
    m_shared.setUser(m_supervision.currentUser());
    m_sharedPoller = std::make_unique<SharedFiguresPoller>(
        conninfo, this,
        SharedFiguresPoller::Handlers{.read =
                                          [this](const SharedUsageReading& reading) {
                                              m_shared.accept(reading);
                                              askSharedFiguresAgain();
                                          },
                                      .failed =
                                          [this](const QString& problem) {
                                              m_shared.fail(problem);
                                              askSharedFiguresAgain();
                                          }});
    // The first query is set before the poller starts.
    askSharedFiguresAgain();
    m_sharedPoller->start();
}

void Application::askSharedFiguresAgain()
{
    // The account in use, the user or the day may have changed since the last question.
    if (m_sharedPoller) {
        // Without a poller there is nobody to ask.
        m_sharedPoller->setQuery(m_shared.query());
    }
}

ExitDecision Application::exit(ExitReason mode)
{
    const ExitDecision decision = m_exitRules.decideExit(mode);
    // Cancel leaves everything running.
    if (decision == ExitDecision::Cancel) {
        return decision;
    }
    shutDown();
    if (decision == ExitDecision::Restart && m_restarter) {
        // Runs after shutDown, so the new process starts once this one has closed the log and
        // released its instance.
        m_restarter();
    }
    return decision;
}

void Application::shutDown()
{
    // Ended before the check: the log stays unchecked, and the next start checks it again. Ended
    // while its end was being dealt with (a question's own event loop): the monitor stays off.
    m_logCheck.reset();
    m_logWork = LogWork::None;
    m_awaitingRecoveryBackup = false;
    m_monitoringWanted = false;
    // The poller and sender go first. The sender holds a connection to the log, which must be gone
    // before close.
    m_sharedPoller.reset();
    // The log is closed whole only once no other connection has it open.
    m_sharedSender.reset();
    m_monitor.stop();
    m_metered.clear();
    m_monitor.setActive(false);
    const bool wasOpen = m_log.isOpen();
    // The path is taken before close, for the fingerprint below.
    const QString path = m_log.path();
    if (wasOpen) {
        // The running segment's row is written while the log is still open.
        m_recorder.writeRunningRow();
    }
    m_log.close();
    if (wasOpen) {
        // Closed whole: the next start need not read the entire file to trust it, as long as
        // nothing has changed it by then.
        OptionsSettings(m_settings).setUsageLogClosed(UsageLogFiles::fingerprint(path));
    }
    // Released last, after the log is closed.
    m_instance.release();
}

void Application::tellLogWriteFailed(const QString& reason)
{
    m_prompts.inform(QCoreApplication::translate(
                         "Application", "The usage log does not accept the session (%1). The session is "
                                        "kept and will be written as soon as the log accepts it.")
                         .arg(reason));
}

void Application::tellLogWriteRecovered()
{
    m_prompts.inform(QCoreApplication::translate(
        "Application", "The usage log accepts sessions again; the session kept meanwhile has been written."));
}

void Application::plugInLimitsAndCosts()
{
    // The Parts fields bind this application's members. online and hangUp are lambdas, so they
    // reach the monitor and connection at call time.
    m_hooks.setLimits(std::make_unique<UsageLimits>(UsageLimits::Parts{
        .clock = m_clock,
        .settings = m_settings,
        .totals = m_totals,
        .figures = m_figures,
        .remaining = m_remaining,
        .dialog = m_limitPrompt,
        .hooks = m_hooks,
        .supervision = m_supervision,
        .prompts = m_prompts,
        .online = [this] { return m_monitor.isOnline(); },
        .hangUp = [this](const QString& why) { hangUpBecause(why); },
        .shared = &m_shared,
    }));
    m_hooks.setCost(
        std::make_unique<AccountCost>(m_clock, m_settings, m_log, m_totals, m_figures, m_costs, [this] {
            return m_monitor.isOnline() ? m_recorder.currentSegmentKey() : std::nullopt;
        }));
    // The hooks may be replaced (tests do): each call finds whichever is plugged in now.
    m_log.setChangeListener([this](const UsageLogChange& change) {
        if (auto* cost = dynamic_cast<AccountCost*>(&m_hooks.cost())) {
            cost->logChanged(change);
        }
    });
    connect(&m_monitor, &Monitor::onlineChanged, this, [this](bool online) {
        // A new session is reported to the limits only when they are UsageLimits and the
        // connection has just come up.
        if (auto* limits = dynamic_cast<UsageLimits*>(&m_hooks.limits()); limits && online) {
            limits->sessionStarted();
        }
    });
}

bool Application::hangUpBecause(const QString& why)
{
    const QString entry = sessionEntryName(*m_connection, m_recorder);
    // A failure is reported through m_errors. hungUp is emitted only on success.
    const bool hungUp = hangUpReportingFailure(*m_connection, m_errors, entry);
    if (hungUp) {
        emit this->hungUp(entry, why);
    }
    return hungUp;
}

void Application::hangUpQuietly(const QString& why)
{
    const QString entry = sessionEntryName(*m_connection, m_recorder);
    // Unlike hangUpBecause, a failure here is not reported.
    if (m_connection->disconnectActive().ok) {
        emit hungUp(entry, why);
    }
}

void Application::repairUsageLog()
{
    // A log that start-up could not open (a wrong key, an earlier version) is not the program's
    // to change; failures without a log are not damage.
    if (m_log.isOpen()) {
        // The sender is held around the repair, so no shared-log connection keeps the file open
        // while it is rewritten.
        holdSharedSending();
        m_log.repair();
        resumeSharedSending();
    }
}

} // namespace taviro
