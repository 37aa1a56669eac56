/*
 * Runs the program's startup in a fixed order: claim the single instance, choose the database path
 * from the options and the profile folder, repair the database, read the users setting, check the
 * database's version, open it, let crash recovery deal with an interrupted session, then record
 * the install path. Each step that can fail goes through step(), which hands the failure to the
 * error reporter with the startup message. A failed step does not stop the ones after it. Only a
 * lost instance claim returns early, as AlreadyRunning.
 */
#include "monitor/StartupSequence.h"

#include "accounts/Formats.h"
#include "monitor/CrashRecovery.h"
#include "monitor/ErrorReporter.h"
#include "monitor/MonitorState.h"
#include "monitor/Prompts.h"
#include "monitor/SingleInstance.h"
#include "storage/OptionsSettings.h"
#include "storage/ProfileFolder.h"
#include "storage/SettingsStore.h"
#include "storage/UsageLog.h"

#include <QCoreApplication>
#include <QFile>

namespace taviro {

StartupSequence::StartupSequence(MonitorState& state, SettingsStore& settings, UsageLog& log,
                                 SingleInstance& instance, CrashRecovery& recovery, Prompts& prompts,
                                 ErrorReporter& errors)
    : m_state(state)
    , m_settings(settings)
    , m_log(log)
    , m_instance(instance)
    , m_recovery(recovery)
    , m_prompts(prompts)
    , m_errors(errors)
{}

QString StartupSequence::startupErrorMessage()
{
    return QStringLiteral(
        "The error occured during Startup.  Please ensure the Taviro3.mdb database exists in the "
        "Taviro folder. The database will be repaired as a precaution.");
}

QString StartupSequence::earlierVersionMessage()
{
    return QStringLiteral(
        "You are attempting to use a database intended for an earlier version of Taviro.  Please "
        "use the Taviro DBConverter to update a database intended for this version - then select "
        "to use the new database.");
}

// The result is whatever the error reporter's guard returns for `work`, so callers can tell
// whether the step went through.
bool StartupSequence::step(const QString& source, const std::function<void()>& work)
{
    return m_errors.guard(source, startupErrorMessage(), true, work);
}

StartupSequence::Result StartupSequence::run()
{
    // Claiming comes first, so a second copy of the program touches neither the settings nor the
    // database before it stops.
    if (!m_instance.claim()) {
        m_prompts.inform(SingleInstance::alreadyRunningMessage());
        return Result::AlreadyRunning;
    }
    OptionsSettings options(m_settings);
    const QString key = options.databasePassword();
    m_state.DatabasePath = UsageLog::ChooseDatabasePath(options.databasePath(), ProfileFolder::path());

    // A file that cannot even be repaired fails to open below, and that is reported there.
    const RepairOutcome repair = UsageLog::repair(m_state.DatabasePath, key);

    // Any nonzero leading number in Options/DefineUsers turns users on. Every session starts as
    // the World user, whatever that setting says.
    m_state.UsersEnabled =
        LeadingNumber(m_settings.ReadSetting(QStringLiteral("Options"), QStringLiteral("DefineUsers"))) != 0;
    m_state.CurrentUser = MonitorState::World;

    // The version is checked only for a file that exists. A missing file goes straight to the open
    // below, and its failure is reported there.
    if (QFile::exists(m_state.DatabasePath)) {
        bool current = false;
        // If the check itself fails, `current` stays false, so the user still gets the
        // earlier-version message.
        step(QStringLiteral("IsCurrentDatabase"),
             [this, &key, &current] { current = UsageLog::IsCurrentDatabase(m_state.DatabasePath, key); });
        if (!current) {
            m_prompts.inform(earlierVersionMessage());
            // The callback is optional. Without one, the message is shown and startup goes on with
            // the same path.
            if (m_openNewDatabase) {
                step(QStringLiteral("OpenNewDatabase"), m_openNewDatabase);
            }
        }
    }

    const bool opened =
        step(QStringLiteral("OpenDatabase"), [this, &key] { m_log.open(m_state.DatabasePath, key); });
    // Opening alone is not enough. The repair must also have found the file sound or repaired it,
    // or recovery is told the database is not usable.
    const bool usable = opened && (repair.status == RepairOutcome::Status::Sound ||
                                   repair.status == RepairOutcome::Status::Repaired);
    m_recovery.RecoverInterruptedSession(usable);

    // The application folder is stored with a trailing slash, e.g. "/opt/taviro/".
    step(QStringLiteral("InstallPath"), [this] {
        m_settings.WriteSetting(QStringLiteral("Options"), QStringLiteral("InstallPath"),
                                QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    });
    return Result::Started;
}

} // namespace taviro
