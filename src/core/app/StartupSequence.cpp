#include "app/StartupSequence.h"

#include "app/SingleInstance.h"
#include "prompts/ErrorReporter.h"
#include "prompts/Prompts.h"
#include "prompts/StartupErrorMessage.h"
#include "session/CrashRecovery.h"
#include "storage/ProfileFolder.h"
#include "storage/SettingsStore.h"
#include "storage/settings/OptionsSettings.h"
#include "storage/settings/UsersSettings.h"
#include "storage/usagelog/UsageLog.h"
#include "users/Supervision.h"

#include <QCoreApplication>
#include <QFile>

namespace taviro {

StartupSequence::StartupSequence(Supervision& supervision, SettingsStore& settings, UsageLog& log,
                                 SingleInstance& instance, CrashRecovery& recovery, Prompts& prompts,
                                 ErrorReporter& errors)
    : m_supervision(supervision)
    , m_settings(settings)
    , m_log(log)
    , m_instance(instance)
    , m_recovery(recovery)
    , m_prompts(prompts)
    , m_errors(errors)
{}

QString StartupSequence::startupErrorMessage()
{
    return taviro::startupErrorMessage();
}

QString StartupSequence::earlierVersionMessage()
{
    return QCoreApplication::translate(
        "StartupSequence",
        "You are attempting to use a database intended for an earlier version of Taviro.  Please "
        "use the Taviro DBConverter to update a database intended for this version - then select "
        "to use the new database.");
}

bool StartupSequence::step(const QString& source, const std::function<void()>& work)
{
    return m_errors.guard(source, startupErrorMessage(), true, work);
}

StartupSequence::Result StartupSequence::run()
{
    if (!m_instance.claim()) {
        m_prompts.inform(SingleInstance::alreadyRunningMessage());
        return Result::AlreadyRunning;
    }
    OptionsSettings options(m_settings);
    const QString key = options.databasePassword();
    m_databasePath = UsageLog::chooseDatabasePath(options.databasePath(), ProfileFolder::path());

    // A file that cannot even be repaired fails to open below, and that is reported there.
    const RepairOutcome repair = UsageLog::repair(m_databasePath, key);

    m_supervision.setUsersEnabled(UsersSettings(m_settings).identificationRequired());
    m_supervision.setCurrentUser(Supervision::World);

    if (QFile::exists(m_databasePath)) {
        bool current = false;
        step(QStringLiteral("IsCurrentDatabase"),
             [this, &key, &current] { current = UsageLog::isCurrentDatabase(m_databasePath, key); });
        if (!current) {
            m_prompts.inform(earlierVersionMessage());
            if (m_openNewDatabase) {
                step(QStringLiteral("OpenNewDatabase"), m_openNewDatabase);
            }
        }
    }

    const bool opened =
        step(QStringLiteral("OpenDatabase"), [this, &key] { m_log.open(m_databasePath, key); });
    const bool usable = opened && (repair.status == RepairOutcome::Status::Sound ||
                                   repair.status == RepairOutcome::Status::Repaired);
    m_recovery.recoverInterruptedSession(usable, m_databasePath);

    step(QStringLiteral("InstallPath"), [this] {
        OptionsSettings(m_settings).setInstallPath(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    });
    return Result::Started;
}

} // namespace taviro
