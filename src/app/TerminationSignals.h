#pragma once

#include <QObject>

#include <array>

class QSocketNotifier;

namespace taviro {

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal delivered by the event loop, so the program
// ends through its normal exit steps; SIGUSR1, the recorder service's request to take over the
// recording, likewise. The signal handler only writes one byte into a socket pair. One instance
// per process.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    bool isInstalled() const { return m_notifier != nullptr; }

signals:
    void terminationRequested(int signalNumber);
    void handOverRequested();

private:
    void readPending();

    std::array<int, 2> m_sockets{-1, -1};
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace taviro
