/*
 * Base of every connection backend. It keeps the record of the active connection and turns raw
 * device counters into per-session counts that never go backwards, using one CounterContinuity per
 * direction. On top of the backend's virtual calls it implements hang-up with waiting. Backends
 * report what they see through the record* methods. Failed detection and unreadable counters each
 * emit their signal once per run, not once per poll.
 */
#include "net/ConnectionLayer.h"

#include <QCoreApplication>
#include <QDebug>
#include <QTimer>

#include <cmath>
#include <limits>

namespace taviro {

QString ConnectionLayer::detectionErrorMessage()
{
    return QCoreApplication::translate(
        "ConnectionLayer",
        "Internet Connection Detection Error.  Please ensure the system's networking is present and "
        "working correctly.");
}

ConnectionLayer::ConnectionLayer(const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
{}

quint64 ConnectionLayer::getBytesTransferred(bool received)
{
    // Index 0 is received and 1 is sent, matching lastByteCounts and m_counters.
    const int direction = received ? 0 : 1;
    // With no connection up, the last values read are returned, so a session's final update keeps
    // its data.
    if (m_active.handle.isEmpty()) {
        return m_active.lastByteCounts[direction];
    }
    const std::optional<CounterReading> raw = readConnectionCounter(received);
    if (!raw) {
        m_active.countersKnown = false;
        // Reported once per connection: recordConnected clears the flag only when a new connection
        // starts.
        if (!m_countersReported) {
            m_countersReported = true;
            const QString device =
                m_active.interfaceName.isEmpty()
                    ? QStringLiteral("it has no network device")
                    : QStringLiteral("its device %1 has no byte counters").arg(m_active.interfaceName);
            const QString detail =
                QStringLiteral("The data of \"%1\" cannot be counted: %2.").arg(m_active.entryName, device);
            qWarning().noquote() << detail;
            emit countersUnavailable(m_active.entryName, detail);
        }
        return m_active.lastByteCounts[direction];
    }
    m_active.countersKnown = true;
    // The continuity object absorbs device recreation and device moves, so the value stored and
    // returned stays non-decreasing.
    const quint64 value = m_counters[direction].report(*raw);
    m_active.lastByteCounts[direction] = value;
    return value;
}

HangUpResult ConnectionLayer::hangUpActiveConnection()
{
    return hangUpActiveConnection(m_active.entryName);
}

HangUpResult ConnectionLayer::hangUpActiveConnection(const QString& entry)
{
    // Ticks run during the waits and may change the active entry; wait for the entry asked for.
    const QString entryName = entry.trimmed();
    const HangUpResult request = hangUpConnectionsNamed(entryName);
    if (!request.ok) {
        return request;
    }
    // A fixed 3 seconds first, then one check per second. The loop ends as soon as nothing is
    // connected or another entry is the active one.
    waitSeconds(3);
    while (isConnected() && m_active.entryName.trimmed() == entryName) {
        waitSeconds(1);
    }
    return HangUpResult::success();
}

HangUpResult ConnectionLayer::disconnectActive()
{
    return disconnectActive(m_active.entryName);
}

HangUpResult ConnectionLayer::disconnectActive(const QString& entryName)
{
    emit disconnectStarted();
    const HangUpResult result = hangUpActiveConnection(entryName);
    emit disconnectFinished();
    // Lets the events queued around the two signals run before the caller continues.
    QCoreApplication::processEvents();
    return result;
}

void ConnectionLayer::waitSeconds(double seconds)
{
    // Zero, negative values and NaN all fail this test and return at once.
    if (!(seconds > 0)) {
        return;
    }
    // The wait is capped at 1e9 seconds and rounded up to whole milliseconds: 2.5 gives 2500, and
    // 0.0001 gives 1.
    const qint64 waitMs = qint64(std::ceil(std::min(seconds, 1.0e9) * 1000.0));
    const qint64 start = m_clock.monotonicMs();
    // Only there to wake the event loop at the deadline; the clock decides when the wait is over.
    QTimer wakeUp;
    wakeUp.setSingleShot(true);
    for (;;) {
        const qint64 remaining = waitMs - (m_clock.monotonicMs() - start);
        if (remaining <= 0) {
            return;
        }
        // The timer is capped at INT_MAX milliseconds. Any event can wake the blocking
        // processEvents early, so the loop checks the clock again each time.
        wakeUp.start(int(std::min<qint64>(remaining, std::numeric_limits<int>::max())));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

void ConnectionLayer::recordConnected(const QString& handle, const QString& interfaceName,
                                      const QString& entryName)
{
    // A different handle is another connection, so a rename mark from the one before does not
    // carry over.
    if (m_active.handle != handle) {
        m_active.renamedFrom.clear();
    }
    // Counters restart only when coming from no connection. A handle change while already up keeps
    // the counts running through the continuity objects.
    if (m_active.handle.isEmpty()) {
        m_counters[0].reset();
        m_counters[1].reset();
        m_active.countersKnown = true;
        m_countersReported = false;
    }
    m_active.handle = handle;
    m_active.interfaceName = interfaceName;
    m_active.entryName = entryName.trimmed();
    // The account is the trimmed name without apostrophes ("Bob's" gives "Bobs"). The map keeps
    // the latest spelling for entryNameOf.
    m_active.account = QString(m_active.entryName).remove(u'\'');
    m_entryNames.insert(m_active.account, m_active.entryName);
}

// The entry name, account and last byte counts are kept, so a later hang-up still knows what to
// end.
void ConnectionLayer::recordNotConnected()
{
    m_active.handle.clear();
    m_active.interfaceName.clear();
    m_active.renamedFrom.clear();
}

void ConnectionLayer::recordDetectionFailure(const QString& detail)
{
    recordNotConnected();
    // Emits only on the first failure of a run. recordDetectionSuccess ends the run.
    if (!m_detectionFailing) {
        m_detectionFailing = true;
        emit detectionFailed(detectionErrorMessage(), detail);
    }
}

void ConnectionLayer::recordDetectionSuccess()
{
    m_detectionFailing = false;
}

// The default for backends that cannot mark connections: it fills `problem` and returns false.
// `problem` must not be null.
bool ConnectionLayer::markMetered(bool metered, QString* problem)
{
    Q_UNUSED(metered)
    *problem = tr("The %1 backend cannot mark a connection as metered.").arg(backendName());
    return false;
}

} // namespace taviro
