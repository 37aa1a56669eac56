/*
 * Carries out the database menu's commands on the open usage log: showing where it is, opening
 * another file, backing it up, restoring a backup, repairing it and removing obsolete records. A
 * command that changes the log first passes mayChangeTheLog or logMayChange, checks any file it is
 * given with refusalOf before touching it, and runs its changes inside the error reporter's guard
 * with the menu's failure message. Opening and restoring both end in useLog, which reopens the
 * previous log if the open fails and otherwise rebuilds totals, stores the path and restarts the
 * backup. With workers on, the backup and the repair's check run elsewhere and come back through
 * the queued finishBackup and finishCheck, with m_work saying which of them is under way.
 */
#include "maintenance/DatabaseCommands.h"

#include "maintenance/ObsoleteRecords.h"
#include "prompts/ErrorReporter.h"
#include "prompts/Prompts.h"
#include "storage/SettingsStore.h"
#include "storage/settings/OptionsSettings.h"
#include "storage/usagelog/BackgroundBackup.h"
#include "storage/usagelog/DatabaseBackup.h"
#include "storage/usagelog/UsageLog.h"
#include "storage/usagelog/UsageLogCondition.h"
#include "storage/usagelog/UsageLogIntegrityCheck.h"
#include "storage/usagelog/UsageLogRepairOutcome.h"
#include "storage/usagelog/UsageLogRestore.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace taviro {

namespace {

// The ending a backup's path must have; restoreBackup chops it off to get the log's path, so
// "x.mdbackup" gives "x.mdb".
const QString BackupEnding = QStringLiteral("ackup");

// The log's own file name and extension in the file dialogs' filters.
QStringList filtersFor(const QString& fileName, const QString& ownName, const QString& allOfKind)
{
    QStringList filters;
    const QString suffix = QFileInfo(fileName).suffix();
    filters << ownName.arg(fileName);
    // For "Taviro3.mdb" the filters are "Taviro Database (Taviro3.mdb)", "Taviro Databases
    // (*.mdb)" and "All Files (*)"; a name without a suffix gets no middle filter.
    if (!suffix.isEmpty()) {
        filters << allOfKind.arg(QStringLiteral("*.") + suffix);
    }
    filters << DatabaseCommands::tr("All Files (*)");
    return filters;
}

// Throws instead of returning, so a guarded command stops before it acts on a closed log and its
// failure is reported like any other.
void requireOpen(const UsageLog& log)
{
    if (!log.isOpen()) {
        throw UsageLogError(UsageLogError::Kind::Missing, DatabaseCommands::tr("no usage log is open"));
    }
}

} // namespace

// m_parts is declared before m_obsolete, so it is already moved in when ObsoleteRecords is built
// from it; ObsoleteRecords' callback emits historyChanged.
DatabaseCommands::DatabaseCommands(MaintenanceParts parts, QObject* parent)
    : QObject(parent)
    , m_parts(std::move(parts))
    , m_obsolete(std::make_unique<ObsoleteRecords>(m_parts, [this] { emit historyChanged(); }))
{
    // Queued, so the backup's end is handled later on this object's thread's event loop, never
    // inside the call that started it and never on the backup's own thread.
    connect(&m_parts.log.backgroundBackup(), &BackgroundBackup::ended, this, &DatabaseCommands::finishBackup,
            Qt::QueuedConnection);
}

DatabaseCommands::~DatabaseCommands() = default;

QString DatabaseCommands::operationFailedMessage()
{
    return tr("Taviro cannot perform the database operation.  Please ensure you have sufficient disk "
              "space on the destination disk, and that the disk is not corrupted.");
}

QString DatabaseCommands::earlierVersionMessage()
{
    return tr("The database you have selected was intended for an earlier version of Taviro.  You must "
              "select a v%1 database to use. Please try again.")
        .arg(QStringLiteral(TAVIRO_VERSION));
}

QString DatabaseCommands::earlierBackupVersionMessage()
{
    return tr("The backup database you have selected was intended for an earlier version of Taviro.  You "
              "must select a v%1 database to use. Please try again.")
        .arg(QStringLiteral(TAVIRO_VERSION));
}

QString DatabaseCommands::key() const
{
    // Read from the options on each call, so a changed password applies to the next file checked
    // or opened.
    return OptionsSettings(m_parts.settings).databasePassword();
}

void DatabaseCommands::showLocation()
{
    // With no log open, the path the options remember is shown instead.
    m_parts.prompts.inform(
        tr("Taviro is currently using the following database:") + QStringLiteral("\n\n") +
        (m_parts.log.isOpen() ? m_parts.log.path() : OptionsSettings(m_parts.settings).databasePath()));
}

std::optional<QString> DatabaseCommands::refusalOf(const QString& path, const QString& earlierVersionText)
{
    // Only looked at: a file that is refused is never changed.
    const UsageLogCondition condition = UsageLogCondition::inspect(path, key(), QString());
    // EarlierVersion takes the caller's text so a database and a backup are refused in their own
    // words; any state other than the three named reports the inspection's reason.
    switch (condition.state) {
    case UsageLogCondition::State::Sound:
        return std::nullopt;
    case UsageLogCondition::State::EarlierVersion:
        return earlierVersionText;
    case UsageLogCondition::State::WrongKey:
        return tr("The database password does not open %1, so it cannot be used.  It has been left as "
                  "it is.")
            .arg(path);
    default:
        return tr("%1 cannot be used (%2).  It has been left as it is.").arg(path, condition.reason);
    }
}

// logReleased is emitted on both paths, so connections that let go on logReleasing always get the
// log back, even when work throws; the exception is rethrown unchanged.
void DatabaseCommands::withLogReleased(const std::function<void()>& work)
{
    emit logReleasing();
    try {
        work();
    } catch (...) {
        emit logReleased();
        throw;
    }
    emit logReleased();
}

bool DatabaseCommands::useLog(const QString& path)
{
    // Taken before open, which replaces the log's path.
    const QString previous = m_parts.log.path();
    try {
        m_parts.log.open(path, key());
    } catch (const UsageLogError&) {
        if (!previous.isEmpty()) {
            // The previous log is reopened under its own guard, then the first error is rethrown
            // to the caller; with nothing open before, there is nothing to reopen.
            m_parts.errors.guard(QStringLiteral("OpenDatabase"), operationFailedMessage(), false,
                                 [&] { m_parts.log.open(previous, key()); });
        }
        throw;
    }
    // Written by whatever made it: its account totals are summed from its own rows.
    m_parts.log.rebuildAccountTotals();
    // Stored only after the open and the rebuild succeed, so the options name only a file that
    // opened.
    OptionsSettings(m_parts.settings).setDatabasePath(m_parts.log.path());
    // The backup follows the log now open: a repair must never bring back rows of another file.
    DatabaseBackup::startBackup(m_parts.log);
    emit logReplaced();
    emit historyChanged();
    // Never false: every failure leaves by an exception.
    return true;
}

bool DatabaseCommands::openNewDatabase()
{
    // Order: permission, online refusal, the dialog, the check of the chosen file, then the open;
    // each refusal returns false with nothing changed.
    if (!mayChangeTheLog(m_parts)) {
        return false;
    }
    if (m_parts.online()) {
        m_parts.prompts.inform(tr("A new database cannot be opened during an online session.  Please open "
                                  "a new database when you are offline."));
        return false;
    }
    const QFileInfo current(m_parts.log.isOpen() ? m_parts.log.path()
                                                 : OptionsSettings(m_parts.settings).databasePath());
    const QString fileName =
        current.fileName().isEmpty() ? QStringLiteral("Taviro3.mdb") : current.fileName();
    FileRequest request;
    request.title = tr("Open an Taviro Database");
    request.filters = filtersFor(fileName, tr("Taviro Database (%1)"), tr("Taviro Databases (%1)"));
    request.defaultSuffix = QFileInfo(fileName).suffix();
    request.folder = current.absolutePath();
    const std::optional<QString> chosen = m_parts.prompts.chooseFile(request);
    if (!chosen) {
        return false;
    }
    if (const std::optional<QString> refusal = refusalOf(*chosen, earlierVersionMessage())) {
        m_parts.prompts.inform(*refusal);
        return false;
    }
    // Set only when useLog returns, so any failure leaves it false.
    bool opened = false;
    m_parts.errors.guard(QStringLiteral("mnuDBaseSub"), operationFailedMessage(), false,
                         [&] { opened = useLog(*chosen); });
    return opened;
}

void DatabaseCommands::setWork(Work work)
{
    // workChanged is emitted only on a real change.
    if (m_work != work) {
        m_work = work;
        emit workChanged();
    }
}

void DatabaseCommands::cancelWork()
{
    // Only the check can be stopped; a backup runs to its end and is reported.
    if (m_work != Work::Checking) {
        return;
    }
    // Destroys the check; a finished signal already queued then finds m_check empty in
    // finishCheck.
    m_check.reset();
    setWork(Work::None);
}

void DatabaseCommands::backupNow()
{
    if (!mayChangeTheLog(m_parts)) {
        return;
    }
    // With workers the message comes later from finishBackup; otherwise backupDatabase runs here
    // and its path is told at once.
    if (m_workOnWorkers) {
        startBackup();
        return;
    }
    m_parts.errors.guard(QStringLiteral("mnuDBaseSub"), operationFailedMessage(), false, [&] {
        requireOpen(m_parts.log);
        tellBackedUp(DatabaseBackup::backupDatabase(m_parts.log));
    });
}

void DatabaseCommands::tellBackedUp(const QString& backupPath)
{
    m_parts.prompts.inform(tr("A Backup has been created as: %1").arg(backupPath));
}

void DatabaseCommands::startBackup()
{
    m_parts.errors.guard(QStringLiteral("mnuDBaseSub"), operationFailedMessage(), false, [&] {
        requireOpen(m_parts.log);
        // Said first: whatever its hearers post is handled before the backup's end is.
        setWork(Work::BackingUp);
        // A backup already under way, or asked for before this one, does not count: what was
        // written since would be missing from it.
        m_backupRequest = m_parts.log.backgroundBackup().start(m_parts.log.path(), m_parts.log.key(),
                                                               m_parts.log.isVerified());
    });
}

void DatabaseCommands::finishBackup(quint64 request, const QString& backupPath, const QString& failure)
{
    // Ignored when no backup is awaited or the end is of an older request: with requests 3 and
    // then 4 asked, an end for 3 returns here and only 4 is reported.
    if (m_work != Work::BackingUp || request < m_backupRequest) {
        return;
    }
    // Cleared before the prompt, so work() no longer says BackingUp while the message waits.
    setWork(Work::None);
    m_parts.errors.guard(QStringLiteral("mnuDBaseSub"), operationFailedMessage(), false, [&] {
        if (!failure.isEmpty()) {
            // The worker's failure text becomes a UsageLogError so it is reported as the direct
            // backup's failures are.
            throw UsageLogError(UsageLogError::Kind::Other, failure);
        }
        tellBackedUp(backupPath);
    });
}

void DatabaseCommands::restoreBackup()
{
    if (!mayChangeTheLog(m_parts)) {
        return;
    }
    if (m_parts.online()) {
        m_parts.prompts.inform(restoreOnlineMessage());
        return;
    }
    const QFileInfo current(m_parts.log.isOpen() ? m_parts.log.path()
                                                 : OptionsSettings(m_parts.settings).databasePath());
    // The dialog offers the backup name of the open or remembered log.
    const QString backupName = DatabaseBackup::backupPathFor(
        current.fileName().isEmpty() ? QStringLiteral("Taviro3.mdb") : current.fileName());
    FileRequest request;
    request.title = tr("Select an Taviro Backup Database to Restore");
    request.filters =
        filtersFor(backupName, tr("Backup Taviro Database (%1)"), tr("Backup Taviro Databases (%1)"));
    request.defaultSuffix = QFileInfo(backupName).suffix();
    request.folder = current.absolutePath();
    const std::optional<QString> chosen = m_parts.prompts.chooseFile(request);
    if (!chosen) {
        return;
    }
    // Made absolute so the ending test and the chop below work on the whole path.
    const QString backup = QFileInfo(*chosen).absoluteFilePath();
    // The log's name is the backup's without "ackup": any other name would give a file that is
    // neither the log nor the backup.
    if (!backup.endsWith(BackupEnding) || QFileInfo(backup).fileName().size() <= BackupEnding.size()) {
        m_parts.prompts.inform(tr("%1 is not named as a backup of a Taviro database (its name ends in "
                                  "\"ackup\").  Nothing has been changed.")
                                   .arg(backup));
        return;
    }
    if (const std::optional<QString> refusal = refusalOf(backup, earlierBackupVersionMessage())) {
        m_parts.prompts.inform(*refusal);
        return;
    }
    // "/d/Taviro3.mdbackup" gives the target "/d/Taviro3.mdb".
    const QString target = backup.chopped(BackupEnding.size());
    // Asked only when something would be overwritten; any answer but Ok leaves everything as it
    // was.
    if (QFileInfo::exists(target)) {
        const QString question = tr("To restore this database, an existing Taviro Database of the same name "
                                    "(%1) must be overwritten.  Continue by overwriting this file?")
                                     .arg(target);
        if (m_parts.prompts.showMessage(PromptMessage(question, MessageIcon::Question,
                                                      MessageButtons::OkCancel)) != MessageAnswer::Ok) {
            return;
        }
    }
    m_parts.errors.guard(QStringLiteral("mnuDBaseSub"), operationFailedMessage(), false,
                         [&] { restoreFrom(backup, target); });
}

QString DatabaseCommands::restoreOnlineMessage() const
{
    return tr("A database cannot be restored during an online session.  Please restore "
              "a database when you are offline.");
}

void DatabaseCommands::restoreFrom(const QString& backup, const QString& target)
{
    const QString previous = m_parts.log.path();
    // Compared as QFileInfo, so two spellings of the same file count as the open log.
    const bool replacingOpenLog = !previous.isEmpty() && QFileInfo(previous) == QFileInfo(target);
    // The open log is closed before its file is replaced and reopened if the restore throws; a
    // different target leaves the open log alone until useLog switches to the target.
    const auto restore = [&] {
        if (replacingOpenLog) {
            m_parts.log.close();
        }
        try {
            UsageLogRestore::restore(backup, key(), target);
        } catch (const UsageLogError&) {
            if (replacingOpenLog) {
                m_parts.log.open(previous, key());
            }
            throw;
        }
        useLog(target);
    };
    if (replacingOpenLog) {
        // Only a restore over the open log makes the other connections let go.
        withLogReleased(restore);
    } else {
        restore();
    }
    m_parts.prompts.inform(tr("The Backup has been restored to: %1 (which is now open)").arg(target));
}

std::optional<QString> DatabaseCommands::restoreOwnBackup()
{
    // For a caller without dialogs: each refusal is returned as text with nothing changed, and a
    // failure throws. No overwrite question is needed, as the target is the open log itself.
    if (m_parts.online()) {
        return restoreOnlineMessage();
    }
    requireOpen(m_parts.log);
    const QString target = m_parts.log.path();
    const QString backup = DatabaseBackup::backupPathFor(target);
    if (!QFileInfo::exists(backup)) {
        return tr("There is no backup of %1 to restore.  Nothing has been changed.").arg(target);
    }
    if (const std::optional<QString> refusal = refusalOf(backup, earlierBackupVersionMessage())) {
        return refusal;
    }
    restoreFrom(backup, target);
    return std::nullopt;
}

void DatabaseCommands::repair()
{
    // Only logMayChange is checked here, so no supervisor password is asked.
    if (!logMayChange(m_parts)) {
        return;
    }
    if (m_workOnWorkers) {
        startCheck();
        return;
    }
    repairHere();
}

void DatabaseCommands::startCheck()
{
    m_parts.errors.guard(QStringLiteral("mnuDBaseSub"), operationFailedMessage(), false, [&] {
        requireOpen(m_parts.log);
        // Remembered so finishCheck can tell whether the log it checked is still the open one.
        m_checkedPath = m_parts.log.path();
        m_check = std::make_unique<UsageLogIntegrityCheck>();
        // Connected before start, so a check that ends at once is not missed; queued, so
        // finishCheck runs on this object's thread.
        connect(m_check.get(), &UsageLogIntegrityCheck::finished, this, &DatabaseCommands::finishCheck,
                Qt::QueuedConnection);
        setWork(Work::Checking);
        m_check->start(m_checkedPath, m_parts.log.key());
    });
}

void DatabaseCommands::finishCheck()
{
    if (!m_check) {
        return; // cancelled after it had finished
    }
    // Read before the reset, which destroys the check.
    const UsageLogIntegrityCheck::Result result = m_check->result();
    m_check.reset();
    setWork(Work::None);
    if (!m_parts.log.isOpen() || m_parts.log.path() != m_checkedPath) {
        return; // closed meanwhile (the program ends): there is nothing to say it to
    }
    // Only a sound result is told here; anything else goes on to the rebuild on this thread.
    if (result == UsageLogIntegrityCheck::Result::Sound) {
        tellSound();
        return;
    }
    // Damaged, or the worker could not read it: done here as before, on the program's own
    // connection, which the rebuild must close.
    repairHere();
}

void DatabaseCommands::tellSound()
{
    m_parts.prompts.inform(tr("%1 was successfully repaired!").arg(m_parts.log.path()));
}

void DatabaseCommands::repairHere()
{
    m_parts.errors.guard(QStringLiteral("mnuDBaseSub"), operationFailedMessage(), false, [&] {
        requireOpen(m_parts.log);
        RepairOutcome outcome;
        // The repair replaces the open file in place, so it runs while every other connection has
        // let go.
        withLogReleased([&] { outcome = m_parts.log.repair(); });
        if (outcome.status == RepairOutcome::Status::Failed) {
            // A failed repair is reported through the guard with the outcome's own message.
            throw UsageLogError(UsageLogError::Kind::Other, outcome.message);
        }
        // Only a repaired log changes rows: totals are summed again and the history reread. Any
        // other status is told as sound.
        if (outcome.status == RepairOutcome::Status::Repaired) {
            m_parts.log.rebuildAccountTotals();
            emit historyChanged();
            m_parts.prompts.inform(repairedMessage(m_parts.log.path(), outcome));
            return;
        }
        tellSound();
    });
}

QString DatabaseCommands::repairedMessage(const QString& path, const RepairOutcome& outcome)
{
    QString text;
    // A restored log with 120 rows from the backup and 5 merged reads "... from its backup (120
    // rows), and 5 rows ..."; the damaged copy is named only when its path is not empty.
    if (outcome.restoredFromBackup) {
        text = tr("%1 was damaged.  It has been restored from its backup (%2 rows), and %3 rows that could "
                  "still be read from it were merged in.")
                   .arg(path)
                   .arg(outcome.rowsFromBackup)
                   .arg(outcome.rowsMerged);
    } else {
        text =
            tr("%1 was damaged.  There is no usable backup; the %2 rows that could still be read were kept.")
                .arg(path)
                .arg(outcome.rowsSalvaged);
    }
    if (!outcome.damagedCopy.isEmpty()) {
        text += QStringLiteral("  ") + tr("The damaged file is kept as %1.").arg(outcome.damagedCopy);
    }
    return text;
}

void DatabaseCommands::finishInterruptedUpkeep()
{
    // Nothing is done without an open log or on a read-only one, since both steps change files.
    if (!m_parts.log.isOpen() || m_parts.log.isReadOnly()) {
        return;
    }
    m_parts.errors.guard(QStringLiteral("FinishInterruptedUpkeep"), operationFailedMessage(), false, [&] {
        // Told only when leftovers were found; the removal of obsolete records is finished in the
        // same guard either way.
        if (UsageLogRestore::removeLeftovers(m_parts.log.path()) > 0) {
            m_parts.prompts.inform(
                tr("A restore of %1 from its backup was interrupted before it was complete.  "
                   "It has been undone: the usage log is as it was before the restore.")
                    .arg(m_parts.log.path()));
        }
        m_obsolete->finishInterrupted();
    });
}

void DatabaseCommands::removeObsoleteRecords()
{
    // Permission comes before the open-log check, which runs inside the guard.
    if (!mayChangeTheLog(m_parts)) {
        return;
    }
    m_parts.errors.guard(QStringLiteral("mnuDBaseSub"), operationFailedMessage(), false, [&] {
        requireOpen(m_parts.log);
        m_obsolete->remove();
    });
}

std::optional<QDate> DatabaseCommands::askObsoleteCutOff()
{
    return m_obsolete->askCutOff();
}

std::optional<QString> DatabaseCommands::removeObsoleteRecordsThrough(const QDate& cutOff)
{
    // No permission check or question here: the caller has done those, and a closed log throws.
    requireOpen(m_parts.log);
    return m_obsolete->removeThrough(cutOff);
}

void DatabaseCommands::remindObsoleteRecords()
{
    // Nothing to remind about without an open log; a failure is reported through the guard instead
    // of thrown.
    if (!m_parts.log.isOpen()) {
        return;
    }
    m_parts.errors.guard(QStringLiteral("RemindObsoleteRecords"), operationFailedMessage(), false,
                         [&] { m_obsolete->remind(); });
}

} // namespace taviro
