/*
 * Runs usage-log backups on one worker thread, started by the first start() and joined by the
 * destructor. Requests pass through a single waiting slot guarded by m_mutex: start() overwrites
 * it, so requests made during a backup collapse into the latest one and its number. run() takes
 * the slot, clears it, sets m_running and calls DatabaseBackup::backupDatabase with the lock
 * released. m_changed wakes the worker on a new request or on stopping, and wakes waitUntilIdle
 * when a backup ends with nothing waiting.
 */
#include "storage/usagelog/BackgroundBackup.h"

#include "storage/usagelog/DatabaseBackup.h"

#include <QDebug>
#include <QElapsedTimer>

#include <exception>

namespace taviro {

BackgroundBackup::BackgroundBackup() = default;

BackgroundBackup::~BackgroundBackup()
{
    // Waiting before setting m_stopping lets a request still in the slot be made before the worker
    // loop ends.
    waitUntilIdle();
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

quint64 BackgroundBackup::start(const QString& databasePath, const QString& key, bool verified)
{
    quint64 number = 0;
    {
        const std::lock_guard lock(m_mutex);
        // Numbers start at 1, so 0 never names a request.
        number = ++m_requests;
        // Of two waiting, the later counts; it is a copy of a sound log only if both said so.
        const bool stillVerified = verified && (!m_waiting || m_waiting->verified);
        m_waiting = Request{databasePath, key, stillVerified, number};
        // The thread is made once, under the lock, and then serves every later request.
        if (!m_thread.joinable()) {
            m_thread = std::thread([this] { run(); });
        }
    }
    m_changed.notify_all();
    return number;
}

bool BackgroundBackup::isBusy() const
{
    const std::lock_guard lock(m_mutex);
    return m_running || m_waiting.has_value();
}

void BackgroundBackup::waitUntilIdle()
{
    std::unique_lock lock(m_mutex);
    if (!m_running && !m_waiting) {
        return;
    }
    qInfo("Waiting for the backup of the usage log to finish...");
    QElapsedTimer waited;
    waited.start();
    // The predicate covers spurious wake-ups and the gap between two backups, since a request
    // queued during a run keeps m_waiting set.
    m_changed.wait(lock, [this] { return !m_running && !m_waiting; });
    qInfo("The backup of the usage log finished after %.1f s of waiting.", double(waited.elapsed()) / 1000);
}

void BackgroundBackup::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopping || m_waiting.has_value(); });
        // Reached only when stopping with the slot empty; a waiting request is served first even
        // when m_stopping is set.
        if (!m_waiting) {
            return;
        }
        const Request request = *m_waiting;
        m_waiting.reset();
        m_running = true;
        // Unlocking lets start(), isBusy() and waitUntilIdle run during the backup, and lets the
        // signals below reach directly connected slots that call them without deadlock.
        lock.unlock();
        QString backupPath;
        QString failure;
        try {
            backupPath = DatabaseBackup::backupDatabase(request.databasePath, request.key, request.verified);
        } catch (const std::exception& error) {
            failure = QString::fromLocal8Bit(error.what());
            // An empty what() is replaced so that a non-empty failure in ended() always means the
            // backup failed.
            if (failure.isEmpty()) {
                failure = QStringLiteral("the backup could not be made");
            }
        }
        if (failure.isEmpty()) {
            emit backedUp(backupPath);
        } else {
            emit failed(failure);
        }
        emit ended(request.number, backupPath, failure);
        lock.lock();
        m_running = false;
        // Wakes waitUntilIdle, which returns only if no new request arrived during this backup.
        m_changed.notify_all();
    }
}

} // namespace taviro
