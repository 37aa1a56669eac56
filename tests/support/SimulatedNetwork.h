#pragma once

#include <QString>
#include <QStringList>

namespace taviro {

// Drives the simulated connection backend by rewriting its state file, in one step each time.
class SimulatedNetwork
{
public:
    explicit SimulatedNetwork(const QString& path, const QStringList& entries = {QStringLiteral("Home ISP")});

    QString path() const { return m_path; }
    // Each connect is a connection of its own, named by a new "session" unless one is given.
    void connect(const QString& entry, quint64 received = 0, quint64 sent = 0, const QString& session = {});
    // The connection went down and came back between two readings: a new session, the same
    // entry and counters.
    void relink();
    void setCounters(quint64 received, quint64 sent);
    void disconnect();
    // Whether the file, as the program may have rewritten it (a dial, a hang-up), shows a
    // connection.
    bool fileShowsConnected() const;
    QString session() const { return m_session; }

private:
    void write() const;

    QString m_path;
    QStringList m_entries;
    QString m_connected;
    QString m_session;
    quint64 m_received = 0;
    quint64 m_sent = 0;
};

} // namespace taviro
