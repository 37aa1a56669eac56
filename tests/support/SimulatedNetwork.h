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
    void connect(const QString& entry, quint64 received = 0, quint64 sent = 0);
    void setCounters(quint64 received, quint64 sent);
    void disconnect();

private:
    void write() const;

    QString m_path;
    QStringList m_entries;
    QString m_connected;
    quint64 m_received = 0;
    quint64 m_sent = 0;
};

} // namespace taviro
