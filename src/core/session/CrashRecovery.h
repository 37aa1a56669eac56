#pragma once

#include <QObject>
#include <QString>

#include "session/ResumableSegment.h"
#include "storage/usagelog/SessionRow.h"

#include <functional>
#include <optional>

namespace taviro {

class ErrorReporter;
class Prompts;
class SessionMirror;
class SettingsStore;
class UsageLog;

// Enters, at start-up, a session that a crash cut short, from its mirror in the settings.
//
// Nothing stored is given up for it: when the log is usable, its running row is completed from the
// mirror (or added when it is missing). Only a log that is missing or beyond repair is replaced by
// the backup, and then the damaged file is kept aside.
class CrashRecovery : public QObject
{
    Q_OBJECT

public:
    enum class Outcome
    {
        NothingToRecover, // the last session ended normally
        EnteredIntoLog,   // the log was kept and the session completed in it
        RestoredBackup,   // the log was replaced by its backup, then the session entered
        NoBackup,         // the log is unusable and there is no backup: nothing was done
        Failed            // reported; the mirror is kept for the next start
    };

    CrashRecovery(SettingsStore& settings, SessionMirror& mirror, UsageLog& log, Prompts& prompts,
                  ErrorReporter& errors, QObject* parent = nullptr);

    // `logUsable`: the log at `databasePath` opened and is sound or was repaired.
    Outcome recoverInterruptedSession(bool logUsable, const QString& databasePath);
    // The segment the last recovery entered, with what it takes to go on with it while its
    // connection is still up; nothing when none was entered or the mirror did not say.
    std::optional<ResumableSegment> resumableSegment() const { return m_resumable; }
    // The backup that follows a recovery is made on the log's backup thread instead of waited for
    // (the desktop program, whose window must not wait): the log's BackgroundBackup reports its end.
    void setBackupOnItsOwnThread(bool own) { m_backupOnItsOwnThread = own; }

    static QString restoredMessage();
    static QString enteredMessage();

signals:
    // Rows were added or the log was replaced: a history shown from it must be read again.
    void historyChanged();
    // The backup after a recovery has begun on the log's backup thread.
    void backupStarted();

private:
    void restoreBackup(const QString& backupPath, const QString& path);
    void enterMirroredRow(const SessionRow& mirrored);
    // Completes the open row the mirror's record names when the settings no longer mark it; true
    // when a row was completed.
    bool completeRecordedRow();
    bool step(const QString& source, const std::function<void()>& work);

    SettingsStore& m_settings;
    SessionMirror& m_mirror;
    UsageLog& m_log;
    Prompts& m_prompts;
    ErrorReporter& m_errors;
    std::optional<ResumableSegment> m_resumable;
    bool m_backupOnItsOwnThread = false;
};

} // namespace taviro
