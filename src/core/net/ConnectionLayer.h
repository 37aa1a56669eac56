#pragma once

#include "base/Clock.h"
#include "net/ActiveConnection.h"
#include "net/CounterContinuity.h"
#include "net/DialResult.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <array>
#include <optional>

namespace taviro {

// The program's only contact with the system's networking: which entries (accounts) exist, whether
// a connection is up and under which entry, its byte counters, dialling and hanging up. One object
// per program, on the GUI thread; it owns what is known of the active connection.
class ConnectionLayer : public QObject
{
    Q_OBJECT

public:
    // Handed to the error reporter when the connections cannot be enumerated.
    static QString detectionErrorMessage();

    explicit ConnectionLayer(const Clock& clock, QObject* parent = nullptr);

    // "networkmanager", "interfaces" or "simulated".
    virtual QString backendName() const = 0;

    // Entry names as the system gives them, apostrophes kept.
    virtual QStringList listEntries() = 0;
    // Updates active(): its handle and interface (empty when not connected) and, when connected,
    // its entry name and account. A failed enumeration reads as not connected.
    virtual bool isConnected() = 0;
    // The connection's received or sent bytes. Never goes backwards while one connection lasts;
    // once it is gone, or while they cannot be read (active().countersKnown), the last values read.
    quint64 getBytesTransferred(bool received);
    // Dials the entry; returns when the connection is up or the attempt has failed.
    virtual DialResult dialAccount(const QString& entryName) = 0;

    // Names this incarnation of the active connection: the same text while the connection
    // provably stayed up, another once it went down and came back; empty where it cannot be told.
    virtual QString linkInstance() { return {}; }

    // The connection last seen up, or the last one when none is.
    const ActiveConnection& active() const { return m_active; }
    // The entry name under which `account` was last seen connected; empty when never.
    QString entryNameOf(const QString& account) const { return m_entryNames.value(account); }

    // Hangs up every active connection of `entryName` (by default the active entry), waits 3
    // seconds, then waits while that entry is still connected. Fails at once, without waiting, when
    // no hang-up could be requested.
    HangUpResult hangUpActiveConnection();
    HangUpResult hangUpActiveConnection(const QString& entryName);
    // The hang-up command of the whole program: hangUpActiveConnection between the two signals
    // that let the window show it is busy and then the controls of the online state it left.
    HangUpResult disconnectActive();
    HangUpResult disconnectActive(const QString& entryName);
    // Marks the connection up now as metered, or takes the mark off, for as long as it lasts (its
    // stored settings unchanged). False with `problem` set where the backend cannot.
    virtual bool markMetered(bool metered, QString* problem);

    // Returns after at least `seconds` on the monotonic clock, letting events run meanwhile.
    void waitSeconds(double seconds);

signals:
    // Once per run of failed enumerations; `detail` says what the system answered.
    void detectionFailed(const QString& message, const QString& detail);
    // Once per connection whose byte counters cannot be read.
    void countersUnavailable(const QString& entryName, const QString& detail);
    void disconnectStarted();
    void disconnectFinished();

protected:
    // The backend "auto" lends itself to the backend it chose.
    friend class AutoConnectionLayer;

    // Raw counter of the current connection's device; nothing when it cannot be read.
    virtual std::optional<CounterReading> readConnectionCounter(bool received) = 0;
    // Asks the system to end every active connection named `entryName` (trimmed names, exact
    // comparison). Fails when a request could not be made or was refused.
    virtual HangUpResult hangUpConnectionsNamed(const QString& entryName) = 0;

    void recordConnected(const QString& handle, const QString& interfaceName, const QString& entryName);
    void recordNotConnected();
    void recordDetectionFailure(const QString& detail);
    void recordDetectionSuccess();

    void recordDialHandle(const QString& handle) { m_active.dialHandle = handle; }
    // The connection just recorded is the one last seen as `entryName`, under another name.
    void recordRenamedFrom(const QString& entryName) { m_active.renamedFrom = entryName; }
    const Clock& clock() const { return m_clock; }

private:
    const Clock& m_clock;
    ActiveConnection m_active;
    QHash<QString, QString> m_entryNames; // account -> entry name
    std::array<CounterContinuity, 2> m_counters;
    bool m_detectionFailing = false;
    bool m_countersReported = false;
};

} // namespace taviro
