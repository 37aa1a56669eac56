/*
 * Decides whether a request to close ends the program, restarts it or is cancelled, and keeps the
 * usage log consistent around that decision. QueryUnload completes the running row at once for
 * closes that ask nothing, backs up the database and clears the crash mirror, and then asks
 * decide. After an asked-for end while online, it completes the row and backs up again. After a
 * cancel while online, it marks the mirror again. Each piece of work goes through step, which
 * guards it with the exit error message.
 */
#include "monitor/ExitRules.h"

#include "monitor/ErrorReporter.h"
#include "monitor/MonitorHooks.h"
#include "monitor/MonitorState.h"
#include "monitor/Prompts.h"
#include "monitor/SessionMirror.h"
#include "monitor/SessionRecorder.h"
#include "storage/DatabaseBackup.h"
#include "storage/OptionsSettings.h"
#include "storage/UsageLog.h"

namespace taviro {

ExitRules::ExitRules(MonitorState& state, SettingsStore& settings, UsageLog& log, SessionMirror& mirror,
                     SessionRecorder& recorder, Prompts& prompts, ErrorReporter& errors, MonitorHooks& hooks)
    : m_state(state)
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
    return QStringLiteral(
        "The error occured while attempting to exit the program.  The database may not have been "
        "backed up.");
}

QString ExitRules::exitQuestion()
{
    return QStringLiteral("Are you sure you want to exit Taviro and stop logging your Internet connection?");
}

QString ExitRules::supervisedExitQuestion()
{
    return exitQuestion() + QStringLiteral("  To exit, you must supply the Supervisor password.");
}

// Guards every exit step with the same message, so any failure while exiting tells the person the
// backup may be missing.
bool ExitRules::step(const QString& source, const std::function<void()>& work)
{
    return m_errors.guard(source, exitErrorMessage(), false, work);
}

ExitDecision ExitRules::QueryUnload(UnloadMode mode)
{
    // Only the Exit command and the close box ask the person; for the other modes the row is
    // completed before anything else, since no answer will delay the end.
    const bool asks = mode == UnloadMode::ExitCommand || mode == UnloadMode::CloseBox;
    if (!asks) {
        completeRunningRow();
    }
    backUpAndClearMirror();
    const ExitDecision decision = decide(mode);
    // For an asked-for end, the row is completed only after the answer, so its log-off time is the
    // moment of confirmation. The database is then backed up again, because the first backup came
    // before that final update.
    if (asks && decision == ExitDecision::End && m_state.Online) {
        completeRunningRow();
        step(QStringLiteral("BackupDatabase"), [this] { DatabaseBackup::BackupDatabase(m_log); });
    } else if (decision == ExitDecision::Cancel && m_state.Online) {
        // The session goes on: mark it again so that a crash from here on is still recovered.
        step(QStringLiteral("MirrorSession"), [this] { m_recorder.MirrorSession(MirrorMode::SessionStart); });
    }
    return decision;
}

ExitDecision ExitRules::decide(UnloadMode mode)
{
    switch (mode) {
    case UnloadMode::ByCode:
    case UnloadMode::SessionEnd:
        return ExitDecision::End;
    case UnloadMode::TaskManager:
        if (m_state.UsersEnabled) {
            // With users enabled, an outside end is turned into a restart and the force-quit
            // option is set first.
            OptionsSettings(m_settings).setForceQuit(true);
            return ExitDecision::Restart;
        }
        // Nobody is there to answer a question: an end from outside simply ends.
        return ExitDecision::End;
    case UnloadMode::ExitCommand:
    case UnloadMode::CloseBox:
        break;
    }
    // Supervised exit takes two yeses: the person confirms, then the supervisor password must be
    // given; the result stays in SupervisorConfirmed.
    if (m_state.UsersEnabled) {
        if (!askToExit(supervisedExitQuestion())) {
            return ExitDecision::Cancel;
        }
        m_state.SupervisorConfirmed = m_hooks.supervisor().AskSupervisorPassword();
        return m_state.SupervisorConfirmed ? ExitDecision::End : ExitDecision::Cancel;
    }
    return askToExit(exitQuestion()) ? ExitDecision::End : ExitDecision::Cancel;
}

void ExitRules::backUpAndClearMirror()
{
    step(QStringLiteral("BackupDatabase"), [this] { DatabaseBackup::BackupDatabase(m_log); });
    step(QStringLiteral("MirrorSession"), [this] { m_mirror.clear(); });
}

void ExitRules::completeRunningRow()
{
    // Without a session there is no running row to complete.
    if (!m_state.Online) {
        return;
    }
    step(QStringLiteral("UpdateCurrentSession"), [this] { m_recorder.completeSegmentNow(); });
}

bool ExitRules::askToExit(const QString& question)
{
    // Only an Ok answer ends the program; Cancel or closing the box counts as no.
    return m_prompts.showMessage(PromptMessage(question, MessageIcon::Question, MessageButtons::OkCancel,
                                               QStringLiteral("Taviro - Exit?"))) == MessageAnswer::Ok;
}

} // namespace taviro
