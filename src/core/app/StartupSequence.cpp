/*
 * Runs the start-up of the program in order. It claims the single-instance lock, chooses the usage
 * log path, removes leftovers beside it, reads the identification setting, opens the log, recovers
 * an interrupted session and records the install path. Opening compares the file's fingerprint
 * with the one stored at the last clean close to decide whether a full check is needed. A large
 * log that needs one is handed to a worker through m_pendingCheck, and finishLogCheck() takes over
 * from there. useLog() turns each condition into a repair, a key prompt, a backup offer or a new
 * log, and leaves m_notRecording holding the reason when no log opens. Steps run through
 * ErrorReporter::guard, so a thrown error is reported and start-up goes on.
 */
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
#include "storage/usagelog/DatabaseBackup.h"
#include "storage/usagelog/UsageLog.h"
#include "storage/usagelog/UsageLogCondition.h"
#include "storage/usagelog/UsageLogFiles.h"
#include "storage/usagelog/UsageLogLeftovers.h"
#include "storage/usagelog/UsageLogRescue.h"
#include "users/Supervision.h"
#include "users/UserStore.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <utility>

namespace taviro {

namespace {

// How many passwords askForKey() takes before it gives up.
constexpr int KeyAttempts = 3;

// Called only for a Repaired outcome, e.g. a backup of 1200 rows with 35 merged gives "It has been
// restored from its backup (1200 rows), and 35 rows that could still be read from it were merged
// in."
QString restoredMessage(const QString& path, const QString& reason, const RepairOutcome& outcome)
{
    QString text = QCoreApplication::translate("StartupSequence", "The usage log %1 could not be used (%2).")
                       .arg(path, reason);
    if (outcome.restoredFromBackup) {
        text +=
            QLatin1Char(' ') + QCoreApplication::translate(
                                   "StartupSequence",
                                   "It has been restored from its backup (%1 rows), and %2 rows that could "
                                   "still be read from it were merged in.")
                                   .arg(outcome.rowsFromBackup)
                                   .arg(outcome.rowsMerged);
    } else {
        text += QLatin1Char(' ') + QCoreApplication::translate(
                                       "StartupSequence",
                                       "There is no usable backup; the %1 rows that could still be read were "
                                       "kept.")
                                       .arg(outcome.rowsSalvaged);
    }
    if (!outcome.damagedCopy.isEmpty()) {
        text += QLatin1Char(' ') +
                QCoreApplication::translate("StartupSequence", "The damaged file is kept as %1.")
                    .arg(outcome.damagedCopy);
    }
    return text;
}

} // namespace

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
    // Qualified, since an unqualified call here would find this static member itself and recurse.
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

QString StartupSequence::notRecordingReason() const
{
    // The reason is shown only while the log is closed, so one left over from an earlier failure
    // vanishes once some log opens.
    return m_log.isOpen() ? QString() : m_notRecording;
}

bool StartupSequence::step(const QString& source, const std::function<void()>& work)
{
    // Returns the guard's result; offerNewLog() uses it to tell whether the work succeeded.
    return m_errors.guard(source, startupErrorMessage(), true, work);
}

StartupSequence::Result StartupSequence::run()
{
    if (!m_instance.claim()) {
        // A non-empty reason means the lock could not be made at all; an empty one means another
        // copy holds it.
        if (!m_instance.failureReason().isEmpty()) {
            // Said once while a start waiting for space is tried again.
            if (m_instance.failureReason() != m_notRecording) {
                // m_notRecording also holds the last reason told, so a repeated run failing the
                // same way does not prompt again.
                m_notRecording = m_instance.failureReason();
                m_prompts.inform(m_notRecording);
            }
            return Result::CannotStart;
        }
        m_prompts.inform(SingleInstance::alreadyRunningMessage());
        return Result::AlreadyRunning;
    }
    m_databasePath =
        UsageLog::chooseDatabasePath(OptionsSettings(m_settings).databasePath(), ProfileFolder::path());
    // This copy holds the lock: no backup or restore of another copy is under way.
    const QStringList leftovers = UsageLogLeftovers::removeBeside(m_databasePath);
    if (!leftovers.isEmpty()) {
        qInfo().noquote() << "Removed what an interrupted backup, restore or archive left:"
                          << leftovers.join(QStringLiteral(", "));
    }

    readIdentification();
    m_supervision.setCurrentUser(Supervision::World);

    openUsageLog();
    if (m_log.isOpen()) {
        m_recovery.recoverInterruptedSession(true, m_databasePath);
    }
    // Without a log the mirror of an interrupted session stays for a start that has one.

    step(QStringLiteral("InstallPath"), [this] {
        // Stored with a trailing slash.
        OptionsSettings(m_settings).setInstallPath(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    });
    return Result::Started;
}

void StartupSequence::readIdentification()
{
    UsersSettings users(m_settings);
    bool required = users.identificationRequired();
    // A program ended before the first supervisor password was stored: identification without it
    // would refuse every password in the options, so it is off until switched on again.
    if (required && !UserStore(m_settings).hasSupervisorPassword()) {
        required = false;
        users.setIdentificationRequired(false);
        m_prompts.inform(identificationWithoutSupervisorMessage());
    }
    m_supervision.setUsersEnabled(required);
}

QString StartupSequence::identificationWithoutSupervisorMessage()
{
    return QCoreApplication::translate(
        "StartupSequence",
        "Users were to be identified, but no Supervisor password was ever set, so user identification "
        "has been switched off. To switch it on, tick 'Users need to be identified' in Options and set "
        "the Supervisor password.");
}

void StartupSequence::openUsageLog()
{
    const QString key = OptionsSettings(m_settings).databasePassword();
    const QString backup = DatabaseBackup::backupPathFor(m_databasePath);
    // Reading every page of a large log takes seconds: the whole file is checked only when the
    // last run did not close it (a crash, a kill, a power cut) or something changed it since. A
    // read that meets damage later runs the repair anyway.
    const QString fingerprint = UsageLogFiles::fingerprint(m_databasePath);
    const QString closedAs = OptionsSettings(m_settings).usageLogClosed();
    // An empty fingerprint, as for a missing or unreadable file, never counts as closed whole,
    // even when the stored value is empty too.
    const bool closedWhole = !fingerprint.isEmpty() && closedAs == fingerprint;
    // Closed whole by this program, and changed since: by another program, whose writes the kept
    // account totals may not follow.
    const bool changedElsewhere = !closedAs.isEmpty() && !closedWhole;
    // If this quick open fails, e.g. after the key changed, the code falls through to inspect;
    // since closedWhole is true, that inspection asks for no full read.
    if (closedWhole && openRecordingLog(key)) {
        // Unchanged since a clean close: one opening (one key derivation) is all it needs.
        return;
    }
    // The threshold is 2 * 1024 * 1024 = 2,097,152 bytes, so a 3 MiB log that was not closed whole
    // is deferred when later checks are switched on.
    if (!closedWhole && m_checkLargeLogsLater && QFileInfo(m_databasePath).size() >= CheckLaterFromBytes) {
        // Read on a worker while the window shows that the log is being checked; what it finds
        // (a wrong key, an earlier version, damage) is dealt with at its end as it would be here.
        m_pendingCheck = PendingCheck{m_databasePath, key, backup, changedElsewhere};
        return;
    }
    useLog(UsageLogCondition::inspect(m_databasePath, key, backup, !closedWhole), changedElsewhere);
}

void StartupSequence::finishLogCheck(const UsageLogCondition& condition, bool totalsRebuilt,
                                     const std::optional<RepairOutcome>& rescue)
{
    // Cleared first, so a second call for the same check does nothing.
    const std::optional<PendingCheck> pending = std::exchange(m_pendingCheck, std::nullopt);
    if (!pending || m_log.isOpen()) {
        return;
    }
    // restore() takes this outcome in place of running its own rescue; it is reset afterwards so
    // that a later restore rescues anew.
    m_rescued = rescue;
    // A worker that already rebuilt the totals spares the rebuild here.
    useLog(condition, pending->changedElsewhere && !totalsRebuilt);
    m_rescued.reset();
    if (m_log.isOpen()) {
        m_recovery.recoverInterruptedSession(true, m_databasePath);
    }
}

void StartupSequence::useLog(const UsageLogCondition& condition, bool changedElsewhere)
{
    const QString backup = DatabaseBackup::backupPathFor(m_databasePath);
    switch (condition.state) {
    case UsageLogCondition::State::Sound:
        break;
    // Without a backup, a missing log goes on to the opening below.
    case UsageLogCondition::State::Missing:
        // A log that has gone while its backup is there comes back from the backup.
        if (QFileInfo(backup).isFile()) {
            restore(condition.reason);
        }
        break;
    case UsageLogCondition::State::Damaged:
        restore(condition.reason);
        break;
    case UsageLogCondition::State::WrongKey:
        // The accepted key was stored by askForKey(), so the whole open path runs again with it,
        // including the size check and deferral.
        if (askForKey()) {
            openUsageLog();
        } else {
            m_notRecording =
                QCoreApplication::translate("StartupSequence", "The usage log %1 cannot be opened: %2.")
                    .arg(m_databasePath, condition.reason);
        }
        return;
    case UsageLogCondition::State::EarlierVersion:
        m_prompts.inform(earlierVersionMessage());
        // The command may open a log at a path the person chose; m_databasePath then follows that
        // log.
        if (m_openNewDatabase) {
            step(QStringLiteral("OpenNewDatabase"), m_openNewDatabase);
        }
        if (m_log.isOpen()) {
            m_databasePath = m_log.path();
        } else if (!offerBackup(condition.reason) && !offerNewLog()) {
            m_notRecording = QCoreApplication::translate(
                                 "StartupSequence",
                                 "The usage log %1 was made for an earlier version of Taviro; it is left as "
                                 "it is.")
                                 .arg(m_databasePath);
        }
        return;
    case UsageLogCondition::State::Unusable:
        if (!offerBackup(condition.reason)) {
            m_notRecording =
                QCoreApplication::translate("StartupSequence", "The usage log %1 cannot be used (%2).")
                    .arg(m_databasePath, condition.reason);
        }
        return;
    }
    // A failed restore has set the reason, so no opening is tried.
    if (!m_notRecording.isEmpty()) {
        return;
    }
    const QString usableKey = OptionsSettings(m_settings).databasePassword();
    try {
        // Known sound here: checked whole, closed whole and unchanged since, restored, or new.
        openRecordingLog(usableKey, true);
        if (changedElsewhere) {
            // Every page was just read anyway. Recording does not wait on it.
            step(QStringLiteral("RebuildAccountTotals"), [this] { m_log.rebuildAccountTotals(); });
        }
    } catch (const UsageLogError& error) {
        // The message is kept as the reason, then the error is rethrown inside step() so the
        // reporter records it under "OpenDatabase"; capturing it by reference holds because step()
        // runs the work before the catch block ends.
        m_notRecording = error.message();
        step(QStringLiteral("OpenDatabase"), [&error] { throw error; });
    }
}

bool StartupSequence::openRecordingLog(const QString& key, bool throwing)
{
    try {
        m_log.open(m_databasePath, key, true);
        m_log.useWriteAheadLog();
    } catch (const UsageLogError&) {
        if (throwing) {
            throw;
        }
        return false;
    }
    // Open from here on: a run that ends without closing it leaves the next start to check it.
    OptionsSettings(m_settings).setUsageLogClosed(QString());
    return true;
}

void StartupSequence::restore(const QString& reason)
{
    const RepairOutcome outcome =
        m_rescued
            ? *std::exchange(m_rescued, std::nullopt)
            : UsageLogRescue::run(m_databasePath, OptionsSettings(m_settings).databasePassword(), reason);
    // Any other status leaves the rescue's message as the reason for not recording.
    if (outcome.status == RepairOutcome::Status::Repaired) {
        m_prompts.inform(restoredMessage(m_databasePath, reason, outcome));
    } else {
        m_notRecording = outcome.message;
    }
}

bool StartupSequence::offerBackup(const QString& reason)
{
    const QString backup = DatabaseBackup::backupPathFor(m_databasePath);
    const QString key = OptionsSettings(m_settings).databasePassword();
    // The backup is inspected with no backup path of its own; if it is not sound, nothing is
    // asked.
    if (UsageLogCondition::inspect(backup, key, QString()).state != UsageLogCondition::State::Sound) {
        return false;
    }
    const QString question =
        QCoreApplication::translate(
            "StartupSequence", "The usage log %1 cannot be used (%2). Its backup %3 can take its place; the "
                               "file itself is kept beside it, unchanged. Restore the backup?")
            .arg(m_databasePath, reason, backup);
    if (m_prompts.showMessage(PromptMessage(question, MessageIcon::Question, MessageButtons::YesNo)) !=
        MessageAnswer::Yes) {
        return false;
    }
    restore(reason);
    if (!m_notRecording.isEmpty()) {
        return false;
    }
    // The restored file goes through the same opening path as at start.
    openUsageLog();
    return m_log.isOpen();
}

bool StartupSequence::offerNewLog()
{
    const QFileInfo earlier(m_databasePath);
    const QString suffix = earlier.suffix().isEmpty() ? QString() : QLatin1Char('.') + earlier.suffix();
    QString fresh;
    // The first free name is taken, e.g. for usage.db: usage-2.db, then usage-3.db, and so on; a
    // symbolic link is skipped even when its target is missing, which exists() alone reports as
    // absent.
    for (int number = 2; fresh.isEmpty() || QFileInfo::exists(fresh) || QFileInfo(fresh).isSymLink();
         ++number) {
        fresh = earlier.dir().filePath(earlier.completeBaseName() + QLatin1Char('-') +
                                       QString::number(number) + suffix);
    }
    const QString question =
        QCoreApplication::translate("StartupSequence",
                                    "Start a new, empty usage log %1 and use it from now on? %2 is left as "
                                    "it is.")
            .arg(fresh, m_databasePath);
    if (m_prompts.showMessage(PromptMessage(question, MessageIcon::Question, MessageButtons::YesNo)) !=
        MessageAnswer::Yes) {
        return false;
    }
    // When the open throws, the lambda stops before the path setting is changed, and step()
    // reports the failure.
    return step(QStringLiteral("OpenNewDatabase"), [&] {
        m_log.open(fresh, OptionsSettings(m_settings).databasePassword());
        OptionsSettings(m_settings).setDatabasePath(fresh);
        m_databasePath = fresh;
    });
}

bool StartupSequence::askForKey()
{
    const QString backup = DatabaseBackup::backupPathFor(m_databasePath);
    for (int attempt = 0; attempt < KeyAttempts; ++attempt) {
        TextRequest request(QCoreApplication::translate(
                                "StartupSequence",
                                "The database password does not open the usage log %1. Please enter its "
                                "password:")
                                .arg(m_databasePath));
        request.secret = true;
        const std::optional<QString> key = m_prompts.askText(request);
        // A cancelled prompt or an empty entry ends the attempts at once.
        if (!key || key->isEmpty()) {
            return false;
        }
        const UsageLogCondition condition = UsageLogCondition::inspect(m_databasePath, *key, backup);
        // Any state but WrongKey, even damage, means the key fits, so it is saved and the caller
        // opens the log again.
        if (condition.state != UsageLogCondition::State::WrongKey) {
            OptionsSettings(m_settings).setDatabasePassword(*key);
            return true;
        }
    }
    return false;
}

} // namespace taviro
