/*
 * Runs the check of a usage log on a worker thread: a whole-file inspection, a rescue when the log
 * is damaged or missing with a backup, and an optional rebuild of the account totals. The result
 * is then stored under the mutex, and finished() is emitted. cancel sets the shared stop flag,
 * which run also hands to a SqliteInterruption, and joins the thread. A stopped run returns
 * without storing an outcome or emitting finished().
 */
#include "storage/usagelog/UsageLogCheck.h"

#include "storage/SqliteInterruption.h"
#include "storage/usagelog/UsageLog.h"
#include "storage/usagelog/UsageLogRescue.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace taviro {

UsageLogCheck::~UsageLogCheck()
{
    // Joining here ensures the thread never outlives the members that run uses.
    cancel();
}

void UsageLogCheck::start(const QString& path, const QString& key, const QString& backupPath,
                          bool rebuildTotals)
{
    // Only one run at a time: a second start needs a prior cancel, which joins the thread.
    Q_ASSERT(!m_thread.joinable());
    m_stop = false;
    // The strings are captured by value, so the thread does not depend on the caller's objects.
    m_thread = std::thread(
        [this, path, key, backupPath, rebuildTotals] { run(path, key, backupPath, rebuildTotals); });
}

void UsageLogCheck::cancel()
{
    m_stop = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

UsageLogCheck::Outcome UsageLogCheck::outcome() const
{
    const std::lock_guard lock(m_mutex);
    return m_outcome;
}

void UsageLogCheck::run(const QString& path, const QString& key, const QString& backupPath,
                        bool rebuildTotals)
{
    const SqliteInterruption interruption(m_stop);
    QElapsedTimer took;
    took.start();
    Outcome outcome;
    // true requests the full check, which reads every page.
    outcome.condition = UsageLogCondition::inspect(path, key, backupPath, true);
    if (m_stop) {
        return;
    }
    const UsageLogCondition::State state = outcome.condition.state;
    if (state == UsageLogCondition::State::Damaged ||
        (state == UsageLogCondition::State::Missing && QFileInfo(backupPath).isFile())) {
        emit rescueStarted();
        outcome.rescue = UsageLogRescue::run(path, key, outcome.condition.reason);
        if (m_stop) {
            return;
        }
    }
    // condition still holds the state found before any rescue, so totals are rebuilt only when the
    // first inspection found the log Sound.
    if (rebuildTotals && outcome.condition.state == UsageLogCondition::State::Sound) {
        try {
            UsageLog log;
            log.open(path, key, true);
            log.rebuildAccountTotals();
            log.close();
            outcome.totalsRebuilt = true;
        } catch (const UsageLogError&) {
            // Summed again on the program's own connection once it has the log.
        }
    }
    if (m_stop) {
        return;
    }
    outcome.milliseconds = took.elapsed();
    {
        const std::lock_guard lock(m_mutex);
        m_outcome = outcome;
    }
    emit finished();
}

} // namespace taviro
