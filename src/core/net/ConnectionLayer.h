#pragma once

#include "monitor/Clock.h"
#include "monitor/MonitorState.h"
#include "net/CounterContinuity.h"
#include "net/DialResult.h"

#include <QObject>
#include <QStringList>

#include <array>
#include <optional>

namespace taviro {

// The program's only contact with the system's networking: which entries (accounts) exist, whether
// a connection is up and under which entry, its byte counters, dialling and hanging up. One object
// per program, on the GUI thread; it writes the connection fields of the monitor state.
class ConnectionLayer : public QObject
{
    Q_OBJECT

public:
    // Handed to the error reporter when the connections cannot be enumerated.
    static const QString DetectionErrorMessage;

    ConnectionLayer(MonitorState& state, const Clock& clock, QObject* parent = nullptr);

    // "networkmanager", "interfaces" or "simulated".
    virtual QString backendName() const = 0;

    // Entry names as the system gives them, apostrophes kept.
    virtual QStringList ListDialUpEntries() = 0;
    // Sets ConnectionHandle and ConnectionInterface (empty when not connected); when connected also
    // CurrentEntryName and CurrentAccount. A failed enumeration reads as not connected.
    virtual bool IsConnected() = 0;
    // The connection's received or sent bytes. Never goes backwards while one connection lasts;
    // once it is gone, the last values read (LastByteCounts).
    quint64 GetBytesTransferred(bool received);
    // Dials the entry; returns when the connection is up or the attempt has failed.
    virtual DialResult DialAccount(const QString& entryName) = 0;

    // Hangs up every active connection of CurrentEntryName, waits 3 seconds, then waits while that
    // entry is still connected. Fails at once, without waiting, when no hang-up could be requested.
    HangUpResult HangUpActiveConnection();
    // The hang-up command of the whole program: HangUpActiveConnection between the two signals
    // that let the window show it is busy and then put back its offline controls.
    HangUpResult Disconnect();
    // Returns after at least `seconds` on the monotonic clock, letting events run meanwhile.
    void WaitSeconds(double seconds);

signals:
    // Once per run of failed enumerations; `detail` says what the system answered.
    void detectionFailed(const QString& message, const QString& detail);
    void disconnectStarted();
    void disconnectFinished();

protected:
    // Raw counter of the current connection's device; nothing when it cannot be read.
    virtual std::optional<quint64> ReadConnectionCounter(bool received) = 0;
    // Asks the system to end every active connection named `entryName` (trimmed names, exact
    // comparison). Fails when a request could not be made or was refused.
    virtual HangUpResult HangUpConnectionsNamed(const QString& entryName) = 0;

    void RecordConnected(const QString& handle, const QString& interfaceName, const QString& entryName);
    void RecordNotConnected();
    void RecordDetectionFailure(const QString& detail);
    void RecordDetectionSuccess();

    MonitorState& state() { return m_state; }
    const Clock& clock() const { return m_clock; }

private:
    MonitorState& m_state;
    const Clock& m_clock;
    std::array<CounterContinuity, 2> m_counters;
    bool m_detectionFailing = false;
};

} // namespace taviro
