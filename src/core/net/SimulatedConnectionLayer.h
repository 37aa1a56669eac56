#pragma once

#include "net/ConnectionLayer.h"
#include "net/ConnectionOptions.h"
#include "net/SimulationFile.h"

namespace taviro {

// Entries, the connection and its counters come from a small JSON file (named by
// TAVIRO_SIMULATION) that tests and demonstrations rewrite; dialling and hanging up write it.
// A missing file reads as no entries and not connected. A malformed one (a writer caught halfway,
// a slip) is a missed reading while a connection is up: the connection stays as last read for a
// few seconds, and only a file that stays malformed takes it down.
class SimulatedConnectionLayer final : public ConnectionLayer
{
    Q_OBJECT

public:
    SimulatedConnectionLayer(const ConnectionOptions& options, const Clock& clock, QObject* parent = nullptr);

    QString backendName() const override;
    QStringList listEntries() override;
    bool isConnected() override;
    QString linkInstance() override;
    DialResult dialAccount(const QString& entryName) override;

protected:
    std::optional<CounterReading> readConnectionCounter(bool received) override;
    HangUpResult hangUpConnectionsNamed(const QString& entryName) override;

private:
    // How many readings in a row may be missed before a malformed file reads as offline.
    static constexpr int MaxMissedReadings = 5;

    // The file's contents, or the last good ones while a malformed file counts as missed readings.
    SimulationFile::Contents reading() const;

    SimulationFile m_file;
    SimulationFile::Contents m_lastGood;
    int m_missedReadings = 0;
};

} // namespace taviro
