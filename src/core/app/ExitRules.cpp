/*
 * Carries out the program's exit. decideExit() is the entry point: it backs up the log and clears
 * the crash mirror, then lets decide() choose to end, restart or cancel from the exit reason. Each
 * piece of log work runs through step(), so a failure is reported with the exit error message
 * rather than stopping the exit. Whether the running row is completed before or after the decision
 * depends on whether the user is asked.
 */
#include "app/ExitRules.h"

#include <QCoreApplication>

#include "prompts/ErrorReporter.h"
#include "prompts/Prompts.h"
#include "session/Monitor.h"
#include "session/MonitorHooks.h"
#include "session/SessionMirror.h"
#include "session/SessionRecorder.h"
#include "storage/settings/OptionsSettings.h"
#include "storage/usagelog/DatabaseBackup.h"
#include "storage/usagelog/UsageLog.h"
#include "users/Supervision.h"

namespace taviro {

ExitRules::ExitRules(const Monitor& monitor, Supervision& supervision, SettingsStore& settings, UsageLog& log,
                     SessionMirror& mirror, SessionRecorder& recorder, Prompts& prompts,
                     ErrorReporter& errors, MonitorHooks& hooks)
    : m_monitor(monitor)
    , m_supervision(supervision)
    , m_settings(settings)
    , m_log(log)
    , m_mirror(mirror)
    , m_recorder(recorder)
    , m_prompts(prompts)
    , m_errors(errors)
    , m_hooks(hooks)
{}

QString ExitRules::exitErrorMessage()
{
    return QCoreApplication::translate(
        "ExitRules",
        "The error occured while attempting to exit the program.  The database may not have been "
        "backed up.");
}

QString ExitRules::exitQuestion()
{
    return QCoreApplication::translate(
        "ExitRules", "Are you sure you want to exit Taviro and stop logging your Internet connection?");
}

QString ExitRules::supervisedExitQuestion()
{
    return exitQuestion() +
           QCoreApplication::translate("ExitRules", "  To exit, you must supply the Supervisor password.");
}

// Returns the guard's result, but decideExit() ignores it, so a failed step never changes the
// decision.
bool ExitRules::step(const QString& source, const std::function<void()>& work)
{
    return m_errors.guard(source, exitErrorMessage(), false, work);
}

ExitDecision ExitRules::decideExit(ExitReason mode)
{
    // Only the exit command and the close box ask the user. For every other reason the running row
    // is completed first, so the backup that follows already holds the log-off time.
    const bool asks = mode == ExitReason::ExitCommand || mode == ExitReason::CloseBox;
    if (!asks) {
        completeRunningRow();
    }
    backUpAndClearMirror();
    const ExitDecision decision = decide(mode);
    // When the user was asked, the row is completed only after the answer is End, because a cancel
    // must leave the session running. A second backup then stores the completed row.
    if (asks && decision == ExitDecision::End && m_monitor.isOnline()) {
        completeRunningRow();
        step(QStringLiteral("BackupDatabase"), [this] { DatabaseBackup::backupDatabase(m_log); });
    } else if (decision == ExitDecision::Cancel && m_monitor.isOnline()) {
        // The session goes on: mark it again so that a crash from here on is still recovered.
        step(QStringLiteral("MirrorSession"), [this] { m_recorder.mirrorSession(MirrorMode::SessionStart); });
    }
    return decision;
}

ExitDecision ExitRules::decide(ExitReason mode)
{
    switch (mode) {
    case ExitReason::ByCode:
    case ExitReason::SessionEnd:
        return ExitDecision::End;
    case ExitReason::EndedBySignal:
        // With user identification on, an end from outside sets the force-quit option and restarts
        // instead of ending.
        if (m_supervision.usersEnabled()) {
            OptionsSettings(m_settings).setForceQuit(true);
            return ExitDecision::Restart;
        }
        // Nobody is there to answer a question: an end from outside simply ends.
        return ExitDecision::End;
    case ExitReason::ExitCommand:
    case ExitReason::CloseBox:
        break;
    }
    // Under supervision the user must first confirm the question and then give the supervisor
    // password. The password result is kept in Supervision, and a wrong password cancels the exit.
    if (m_supervision.usersEnabled()) {
        if (!askToExit(supervisedExitQuestion())) {
            return ExitDecision::Cancel;
        }
        m_supervision.setSupervisorConfirmed(m_hooks.supervisor().askSupervisorPassword());
        return m_supervision.supervisorConfirmed() ? ExitDecision::End : ExitDecision::Cancel;
    }
    return askToExit(exitQuestion()) ? ExitDecision::End : ExitDecision::Cancel;
}

void ExitRules::backUpAndClearMirror()
{
    step(QStringLiteral("BackupDatabase"), [this] { DatabaseBackup::backupDatabase(m_log); });
    step(QStringLiteral("MirrorSession"), [this] { m_mirror.clear(); });
}

void ExitRules::completeRunningRow()
{
    // Offline there is no running row to complete.
    if (!m_monitor.isOnline()) {
        return;
    }
    step(QStringLiteral("UpdateCurrentSession"), [this] { m_recorder.completeSegmentNow(); });
}

bool ExitRules::askToExit(const QString& question)
{
    // Only an Ok answer means yes; any other answer cancels the exit.
    return m_prompts.showMessage(PromptMessage(question, MessageIcon::Question, MessageButtons::OkCancel,
                                               QCoreApplication::translate("ExitRules", "Taviro - Exit?"))) ==
           MessageAnswer::Ok;
}

} // namespace taviro
