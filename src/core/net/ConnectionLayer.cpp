#include "net/ConnectionLayer.h"

#include <QCoreApplication>
#include <QTimer>

#include <cmath>
#include <limits>

namespace taviro {

const QString ConnectionLayer::DetectionErrorMessage =
    QStringLiteral("Internet Connection Detection Error.  Please ensure Dial-Up Networking is present and "
                   "working correctly.");

ConnectionLayer::ConnectionLayer(MonitorState& state, const Clock& clock, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_clock(clock)
{}

quint64 ConnectionLayer::GetBytesTransferred(bool received)
{
    const int direction = received ? 0 : 1;
    if (m_state.ConnectionHandle.isEmpty()) {
        return m_state.LastByteCounts[direction];
    }
    const std::optional<quint64> raw = ReadConnectionCounter(received);
    if (!raw) {
        return m_state.LastByteCounts[direction];
    }
    const QString source = m_state.ConnectionHandle + u'\n' + m_state.ConnectionInterface;
    const quint64 value = m_counters[direction].report(source, *raw);
    m_state.LastByteCounts[direction] = value;
    return value;
}

HangUpResult ConnectionLayer::HangUpActiveConnection()
{
    // Ticks run during the waits and may change CurrentEntryName; wait for the entry asked for.
    const QString entryName = m_state.CurrentEntryName.trimmed();
    const HangUpResult request = HangUpConnectionsNamed(entryName);
    if (!request.ok) {
        return request;
    }
    WaitSeconds(3);
    while (IsConnected() && m_state.CurrentEntryName.trimmed() == entryName) {
        WaitSeconds(1);
    }
    return HangUpResult::success();
}

HangUpResult ConnectionLayer::Disconnect()
{
    emit disconnectStarted();
    const HangUpResult result = HangUpActiveConnection();
    emit disconnectFinished();
    QCoreApplication::processEvents();
    return result;
}

void ConnectionLayer::WaitSeconds(double seconds)
{
    if (!(seconds > 0)) {
        return;
    }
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
        wakeUp.start(int(std::min<qint64>(remaining, std::numeric_limits<int>::max())));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
}

void ConnectionLayer::RecordConnected(const QString& handle, const QString& interfaceName,
                                      const QString& entryName)
{
    if (m_state.ConnectionHandle.isEmpty()) {
        m_counters[0].reset();
        m_counters[1].reset();
    }
    m_state.ConnectionHandle = handle;
    m_state.ConnectionInterface = interfaceName;
    m_state.CurrentEntryName = entryName.trimmed();
    m_state.CurrentAccount = QString(m_state.CurrentEntryName).remove(u'\'');
}

void ConnectionLayer::RecordNotConnected()
{
    m_state.ConnectionHandle.clear();
    m_state.ConnectionInterface.clear();
}

void ConnectionLayer::RecordDetectionFailure(const QString& detail)
{
    RecordNotConnected();
    if (!m_detectionFailing) {
        m_detectionFailing = true;
        emit detectionFailed(DetectionErrorMessage, detail);
    }
}

void ConnectionLayer::RecordDetectionSuccess()
{
    m_detectionFailing = false;
}

} // namespace taviro
