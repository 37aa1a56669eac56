#pragma once

#include <QObject>
#include <QString>

#include "storage/usagelog/SessionRow.h"

#include <functional>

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

    static QString restoredMessage();
    static QString enteredMessage();

signals:
    // Rows were added or the log was replaced: a history shown from it must be read again.
    void historyChanged();

private:
    void restoreBackup(const QString& backupPath, const QString& path);
    void enterMirroredRow(const SessionRow& mirrored);
    bool step(const QString& source, const std::function<void()>& work);

    SettingsStore& m_settings;
    SessionMirror& m_mirror;
    UsageLog& m_log;
    Prompts& m_prompts;
    ErrorReporter& m_errors;
};

} // namespace taviro
