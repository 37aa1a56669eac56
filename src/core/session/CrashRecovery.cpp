#include "session/CrashRecovery.h"

#include <QCoreApplication>

#include "base/StepPause.h"
#include "prompts/ErrorReporter.h"
#include "prompts/Prompts.h"
#include "prompts/StartupErrorMessage.h"
#include "session/SessionMirror.h"
#include "storage/settings/OptionsSettings.h"
#include "storage/usagelog/DatabaseBackup.h"
#include "storage/usagelog/UsageLog.h"
#include "storage/usagelog/UsageLogFiles.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>

namespace taviro {

CrashRecovery::CrashRecovery(SettingsStore& settings, SessionMirror& mirror, UsageLog& log, Prompts& prompts,
                             ErrorReporter& errors, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_mirror(mirror)
    , m_log(log)
    , m_prompts(prompts)
    , m_errors(errors)
{}

QString CrashRecovery::restoredMessage()
{
    return QCoreApplication::translate(
        "CrashRecovery",
        "It was detected that your last online session was terminated unexpectedly (usually because "
        "of a computer crash). The Backup database has been restored, and the usage information "
        "from the previous session has been entered into the database.");
}

QString CrashRecovery::enteredMessage()
{
    return QCoreApplication::translate(
        "CrashRecovery",
        "It was detected that your last online session was terminated unexpectedly (usually because "
        "of a computer crash). The usage information from the previous session has been entered "
        "into the database.");
}

bool CrashRecovery::step(const QString& source, const std::function<void()>& work)
{
    return m_errors.guard(source, startupErrorMessage(), true, work);
}

CrashRecovery::Outcome CrashRecovery::recoverInterruptedSession(bool logUsable, const QString& databasePath)
{
    if (!m_mirror.isMarked()) {
        return logUsable && completeRecordedRow() ? Outcome::EnteredIntoLog : Outcome::NothingToRecover;
    }
    std::optional<SessionRow> mirrored;
    std::optional<ResumableSegment> resumable;
    if (!step(QStringLiteral("RecoverInterruptedSession"), [this, &mirrored, &resumable] {
            mirrored = m_mirror.interruptedSession();
            resumable = m_mirror.resumableSegment();
        })) {
        // A mirror that cannot be read back would fail the same way at every start.
        m_mirror.clear();
        if (logUsable) {
            completeRecordedRow();
        }
        return Outcome::Failed;
    }
    const bool restore = !logUsable || !m_log.isOpen();
    if (restore) {
        const QString backupPath = DatabaseBackup::backupPathFor(databasePath);
        if (!QFile::exists(backupPath)) {
            return Outcome::NoBackup;
        }
        if (!step(QStringLiteral("RecoverInterruptedSession"),
                  [this, &backupPath, &databasePath] { restoreBackup(backupPath, databasePath); })) {
            return Outcome::Failed;
        }
    }
    // Until the row is in, the mirror stays: the next start tries again.
    if (!step(QStringLiteral("RecoverInterruptedSession"),
              [this, &mirrored] { enterMirroredRow(*mirrored); })) {
        if (restore) {
            emit historyChanged();
        }
        return Outcome::Failed;
    }
    pauseAtStep("recovery-row-entered");
    m_resumable = resumable;
    // The row is on the disk (each commit of the log is synced). A segment that may go on keeps its
    // mirror until the first tick takes it up or drops it: killed before then, the next start finds
    // it again, and entering its row once more changes nothing.
    if (!resumable) {
        step(QStringLiteral("MirrorSession"), [this] { m_mirror.clear(); });
    }
    emit historyChanged();
    step(QStringLiteral("BackupDatabase"), [this] {
        pauseAtStep("recovery-backing-up");
        if (m_backupOnItsOwnThread) {
            DatabaseBackup::startBackup(m_log);
            emit backupStarted();
        } else {
            DatabaseBackup::backupDatabase(m_log);
        }
    });
    pauseAtStep("recovery-backed-up");
    m_prompts.inform(restore ? restoredMessage() : enteredMessage());
    return restore ? Outcome::RestoredBackup : Outcome::EnteredIntoLog;
}

void CrashRecovery::restoreBackup(const QString& backupPath, const QString& path)
{
    const QString key = OptionsSettings(m_settings).databasePassword();
    m_log.close();
    QString keptAside;
    if (QFile::exists(path)) {
        keptAside = path + QStringLiteral(".unusable-") +
                    QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
        if (!QFile::rename(path, keptAside)) {
            throw UsageLogError(
                UsageLogError::Kind::Other,
                QStringLiteral("the unusable log could not be moved aside to restore the backup"));
        }
        // Its write-ahead log goes with it: left behind, it would be read into the restored file.
        UsageLogFiles::moveCompanions(path, keptAside);
    }
    try {
        UsageLog backup;
        backup.open(backupPath, key);
        backup.compactTo(path);
    } catch (...) {
        if (!keptAside.isEmpty() && !QFile::exists(path)) {
            QFile::rename(keptAside, path);
            UsageLogFiles::moveCompanions(keptAside, path);
        }
        throw;
    }
    // Written just now from every page of the backup.
    m_log.open(path, key, true);
    m_log.useWriteAheadLog();
}

bool CrashRecovery::completeRecordedRow()
{
    // Settings that lost the marker (damaged, replaced, unreadable) leave the record beside them:
    // the row it names, still open in the log (no log-off: its segment never ended), is completed
    // from its figures.
    bool completed = false;
    step(QStringLiteral("RecoverInterruptedSession"), [this, &completed] {
        const std::optional<SessionRow> recorded = m_mirror.recordedSession();
        const std::optional<SessionRow> stored =
            recorded && m_log.isOpen() ? m_log.row(recorded->key()) : std::nullopt;
        if (!stored || stored->TimeLogOff) {
            return;
        }
        SessionRow mirrored = *stored;
        mirrored.TotalSessionTime = recorded->TotalSessionTime;
        mirrored.TotalSessionData = recorded->TotalSessionData;
        enterMirroredRow(mirrored);
        completed = true;
    });
    if (completed) {
        emit historyChanged();
        m_prompts.inform(enteredMessage());
    }
    return completed;
}

void CrashRecovery::enterMirroredRow(const SessionRow& mirrored)
{
    const std::optional<SessionRow> stored = m_log.row(mirrored.key());
    // The row and the mirror are written in the same second; keep whichever got further. The
    // segment ended at its last recorded second, whichever of the two holds it.
    SessionRow completed = mirrored;
    if (stored && completed.ISPName.isEmpty()) {
        // Settings that lost the mirror's names leave the row's own.
        completed.ISPName = stored->ISPName;
        completed.User = stored->User;
    }
    completed.TotalSessionTime =
        std::max(stored ? stored->TotalSessionTime.value_or(0) : 0.0, mirrored.TotalSessionTime.value_or(0));
    completed.TotalSessionData =
        std::max(stored ? stored->TotalSessionData.value_or(0) : 0.0, mirrored.TotalSessionData.value_or(0));
    completed.TimeLogOff = completed.TimeLogOn.addSecs(qRound64(*completed.TotalSessionTime * 3600));
    if (!stored) {
        m_log.addRow(completed);
        return;
    }
    m_log.updateRow(mirrored.key(), completed);
}

} // namespace taviro
