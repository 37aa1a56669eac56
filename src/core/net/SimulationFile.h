#pragma once

#include <QString>
#include <QStringList>

namespace taviro {

// The state file that drives the simulated backend, in its fixed form:
//   {"entries": ["Home ISP", "Bob's Mobile"], "connected": "Bob's Mobile", "rx": 1048576, "tx": 2048}
// "connected" is "" or absent when offline; "rx" and "tx" are the connection's byte counters; an
// optional "session" names the connection's session, so a restart can tell whether it stayed up.
class SimulationFile
{
public:
    enum class Status
    {
        Ok,
        Missing,
        Malformed
    };

    struct Contents
    {
        Status status = Status::Missing;
        QString problem;
        QStringList entries;
        QString connected;
        quint64 rx = 0;
        quint64 tx = 0;
        // "session", optional: names one connection from when it comes up until it goes down.
        QString session;
    };

    explicit SimulationFile(const QString& path);

    QString path() const { return m_path; }
    Contents read() const;
    // Replaces the file atomically with "connected" set to `entryName` and a new "session" (none
    // when `entryName` is empty), keeping everything else.
    bool writeConnected(const QString& entryName, QString* problem) const;

private:
    QString m_path;
};

} // namespace taviro
