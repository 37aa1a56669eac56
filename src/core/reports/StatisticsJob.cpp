/*
 * Runs a job's work once, on a low-priority thread of its own. start() makes the thread; run()
 * calls the preparation, opens a read-only log and calls the work. The stop flag set by cancel()
 * interrupts SQLite statements and also decides whether the end counts as completed or a failure
 * is kept.
 */
#include "reports/StatisticsJob.h"

#include "storage/SqliteInterruption.h"
#include "storage/usagelog/UsageLog.h"

#include <QThread>

namespace taviro {

StatisticsJob::StatisticsJob(const QString& path, const QString& key, Work work, QObject* parent)
    : QObject(parent)
    , m_path(path)
    , m_key(key)
    , m_work(std::move(work))
{}

StatisticsJob::~StatisticsJob()
{
    // Cancelling first lets a long statement end, so the wait below returns soon; the thread
    // captures this and must not outlive the job.
    cancel();
    if (m_thread) {
        m_thread->wait();
    }
}

void StatisticsJob::start()
{
    // A job runs at most once; a second start() does nothing, even after the first run has ended.
    if (m_thread) {
        return;
    }
    m_thread.reset(QThread::create([this] { run(); }));
    m_thread->setObjectName(QStringLiteral("statistics"));
    m_thread->start(QThread::LowPriority);
}

void StatisticsJob::cancel()
{
    m_stop = true;
}

bool StatisticsJob::isRunning() const
{
    return m_thread && m_thread->isRunning();
}

void StatisticsJob::advance(qint64 done, qint64 total)
{
    const int percent = total > 0 ? int(std::clamp<qint64>(done * 100 / total, 0, 100)) : 0;
    // m_percent starts at -1, so the first call always signals, even at 0; later calls signal only
    // when the percent changes.
    if (m_percent.exchange(percent) != percent) {
        emit progressed(percent);
    }
}

void StatisticsJob::run()
{
    // Every statement of the job's connection checks the flag, so a cancel ends a long read at once.
    const SqliteInterruption interruption(m_stop);
    try {
        if (m_preparation) {
            m_preparation(*this);
        }
        UsageLog log;
        log.openReadOnly(m_path, m_key);
        m_work(log, *this);
        m_completed = !m_stop;
    } catch (...) {
        // An exception after a cancel is taken as the cancel's doing and is not kept as a failure.
        if (!m_stop) {
            m_failure = std::current_exception();
        }
    }
    emit finished();
}

} // namespace taviro
