#pragma once

#include "storage/usagelog/UsageLogCondition.h"
#include "storage/usagelog/UsageLogRepairOutcome.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

namespace taviro {

// The whole check of a large usage log (every page read and authenticated) on a thread and a
// connection of its own, so that a start after an unclean end shows its window at once. Nothing
// is written to the file before its check has passed; then, when asked, the account totals are
// summed afresh on the same thread. A damaged log (or a missing one with a backup) is rescued on
// the same thread too, as start-up would rescue it. The program's own connection stays closed
// meanwhile.
class UsageLogCheck : public QObject
{
    Q_OBJECT

public:
    struct Outcome
    {
        UsageLogCondition condition;
        bool totalsRebuilt = false;
        // The rescue of a damaged or missing log, when one was made.
        std::optional<RepairOutcome> rescue;
        qint64 milliseconds = 0; // how long the check (and the totals) took
    };

    UsageLogCheck() = default;
    // Stops a check that still runs and waits for its thread.
    ~UsageLogCheck() override;
    UsageLogCheck(const UsageLogCheck&) = delete;
    UsageLogCheck& operator=(const UsageLogCheck&) = delete;

    // `rebuildTotals`: the file was changed by another program, whose writes the kept account
    // totals may not follow. Once only.
    void start(const QString& path, const QString& key, const QString& backupPath, bool rebuildTotals);
    // Ends a running check at its next step; finished() is not sent then. A rescue that is
    // stopped leaves every file as it was.
    void cancel();
    // What the check found; valid once finished() has been sent.
    Outcome outcome() const;

signals:
    // Emitted on the check's thread; connect with the default connection to hear it on the
    // receiver's.
    void finished();
    // The check found damage and the rescue begins; emitted on the check's thread.
    void rescueStarted();

private:
    void run(const QString& path, const QString& key, const QString& backupPath, bool rebuildTotals);

    mutable std::mutex m_mutex;
    Outcome m_outcome;
    std::atomic_bool m_stop{false};
    std::thread m_thread;
};

} // namespace taviro
