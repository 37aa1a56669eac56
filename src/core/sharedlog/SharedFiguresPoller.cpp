/*
 * A QThread polls the other machines' figures. Its run loop takes the current query under the
 * mutex and connects its own PostgresConnection when needed. It then reads through
 * SharedLogReader, stamps the reading with the time and queues either the reading or the failure
 * text onto the receiver's thread with invokeMethod. setQuery and stop wake the wait condition, so
 * a changed query or a stop cuts the pause short. After repeated failures the pause doubles up to
 * LongestWait.
 */
#include "sharedlog/SharedFiguresPoller.h"

#include "sharedlog/PostgresConnection.h"
#include "sharedlog/SharedLogError.h"
#include "sharedlog/SharedLogReader.h"

#include <QMetaObject>

namespace taviro {

SharedFiguresPoller::SharedFiguresPoller(QString conninfo, QObject* receiver, Handlers handlers)
    : m_conninfo(std::move(conninfo))
    , m_receiver(receiver)
    , m_handlers(std::move(handlers))
{}

SharedFiguresPoller::~SharedFiguresPoller()
{
    stop();
}

void SharedFiguresPoller::setQuery(const SharedUsageQuery& query)
{
    const QMutexLocker lock(&m_mutex);
    // An equal query leaves the flag untouched, so it causes no early read.
    if (m_query == query) {
        return;
    }
    m_query = query;
    m_queryChanged = true;
    m_wake.wakeAll();
}

void SharedFiguresPoller::stop()
{
    {
        const QMutexLocker lock(&m_mutex);
        m_stopping = true;
        m_wake.wakeAll();
    }
    wait();
}

std::optional<SharedUsageQuery> SharedFiguresPoller::takeQuery(bool& changed)
{
    const QMutexLocker lock(&m_mutex);
    // exchange clears the flag, so one change causes exactly one early read.
    changed = std::exchange(m_queryChanged, false);
    return m_query;
}

void SharedFiguresPoller::pause(std::chrono::milliseconds wait)
{
    QMutexLocker lock(&m_mutex);
    // The flag is checked under the same mutex that setQuery takes. A change made after takeQuery
    // is therefore never slept through: the wait is skipped and the loop reads again.
    if (!m_stopping && !m_queryChanged) {
        m_wake.wait(&m_mutex, QDeadlineTimer(wait));
    }
}

void SharedFiguresPoller::run()
{
    PostgresConnection server;
    std::chrono::milliseconds wait = PollInterval;
    while (!m_stopping) {
        bool changed = false;
        const std::optional<SharedUsageQuery> query = takeQuery(changed);
        // Until a query is set, the loop only waits and never connects.
        if (!query) {
            pause(PollInterval);
            continue;
        }
        try {
            if (!server.isConnected() && !server.connect(m_conninfo, ConnectTimeoutSeconds)) {
                throw SharedLogError(server.errorMessage());
            }
            SharedUsageReading reading = SharedLogReader(server).otherMachinesUsage(*query);
            reading.readAt = QDateTime::currentDateTimeUtc();
            // The handler is copied into the lambda and queued, so it runs on the receiver's
            // thread and not on this one.
            QMetaObject::invokeMethod(
                m_receiver, [read = m_handlers.read, reading] { read(reading); }, Qt::QueuedConnection);
            wait = PollInterval;
        } catch (const SharedLogError& error) {
            // Dropping the connection makes the next pass connect afresh.
            server.disconnect();
            QMetaObject::invokeMethod(
                m_receiver, [failed = m_handlers.failed, problem = error.message()] { failed(problem); },
                Qt::QueuedConnection);
            // Repeated failures wait 5, 10, 20, then 30 seconds and stay there. A failure right
            // after a changed query keeps the 5-second interval.
            wait = changed ? PollInterval : std::min<std::chrono::milliseconds>(wait * 2, LongestWait);
        }
        pause(wait);
    }
}

} // namespace taviro
