#pragma once

#include "maintenance/MaintenanceParts.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace taviro {

class ObsoleteRecords;
class UsageLogIntegrityCheck;
struct RepairOutcome;

// The commands of the "DBase" menu, without the menu: where the log is, open another log, back it
// up, restore a backup, repair it, and the removal of obsolete records. Each command asks for the
// supervisor password first where it must, refuses what cannot be done while online, checks a
// chosen file with the log's key before anything changes, and reports a failure with the menu's
// own message. Every file is replaced whole or not at all.
class DatabaseCommands : public QObject
{
    Q_OBJECT

public:
    // What runs on a worker for a command, in the window's program.
    enum class Work
    {
        None,
        BackingUp, // on the log's backup thread
        Checking   // the repair's check of every page, on a connection of its own
    };

    explicit DatabaseCommands(MaintenanceParts parts, QObject* parent = nullptr);
    ~DatabaseCommands() override;

    // Backup and Repair return at once and finish on a worker, saying what they did then as
    // they would have at once (the window's program, whose window must not wait). Meanwhile the
    // log's commands are refused (MaintenanceParts::logBusy). A damaged log is still rebuilt on
    // the calling thread once the check has found it so: the program's connection is closed
    // for it.
    void setWorkOnWorkers(bool onWorkers) { m_workOnWorkers = onWorkers; }
    Work work() const { return m_work; }
    // Stops the repair's check, which only reads; a backup under way is finished.
    void cancelWork();

    void showLocation();
    // True when another log is open now.
    bool openNewDatabase();
    void backupNow();
    void restoreBackup();
    void repair();
    void removeObsoleteRecords();
    // The age of obsolete records asked for, as the cut-off day; nothing when cancelled.
    std::optional<QDate> askObsoleteCutOff();

    // For a caller that has checked the supervisor's password and asked its own questions (the
    // system service): nothing is asked here, what refuses the command is returned with nothing
    // changed, and a failure throws. Success is told as the menu tells it.
    std::optional<QString> removeObsoleteRecordsThrough(const QDate& cutOff);
    // The log replaced by its own backup (never a file a caller names).
    std::optional<QString> restoreOwnBackup();
    // The monthly reminder of start-up.
    void remindObsoleteRecords();
    // At start-up: finishes or undoes what a crash cut short (a removal of obsolete records, a
    // restore), says what it did, and removes the files it left.
    void finishInterruptedUpkeep();

    const MaintenanceParts& parts() const { return m_parts; }

    static QString operationFailedMessage();
    static QString earlierVersionMessage();
    static QString earlierBackupVersionMessage();

signals:
    // Rows were added or removed, or another log is open: the history is read again.
    void historyChanged();
    // Another file is the usage log now.
    void logReplaced();
    // The open log's file is about to be replaced in place (a restore, a repair): every other
    // connection to it lets go until logReleased().
    void logReleasing();
    void logReleased();
    // work() changed.
    void workChanged();

private:
    // Runs `work`, which replaces the open log's file in place, between logReleasing() and
    // logReleased().
    void withLogReleased(const std::function<void()>& work);
    // Nothing when the file is a usage log of this version that the key opens; else what to say.
    std::optional<QString> refusalOf(const QString& path, const QString& earlierVersionText);
    // Opens path as the log and remembers it; on failure the log that was open is opened again.
    bool useLog(const QString& path);
    // Replaces `target` by the checked backup and opens it; throws on failure.
    void restoreFrom(const QString& backup, const QString& target);
    QString restoreOnlineMessage() const;
    QString key() const;
    static QString repairedMessage(const QString& path, const RepairOutcome& outcome);
    void setWork(Work work);
    void startBackup();
    void finishBackup(quint64 request, const QString& backupPath, const QString& failure);
    void startCheck();
    void finishCheck();
    void repairHere();
    void tellBackedUp(const QString& backupPath);
    void tellSound();

    MaintenanceParts m_parts;
    std::unique_ptr<ObsoleteRecords> m_obsolete;
    bool m_workOnWorkers = false;
    Work m_work = Work::None;
    quint64 m_backupRequest = 0;
    std::unique_ptr<UsageLogIntegrityCheck> m_check;
    QString m_checkedPath;
};

} // namespace taviro
