#pragma once

#include "net/ConnectionLayer.h"
#include "net/ConnectionOptions.h"
#include "net/SimulationFile.h"

namespace taviro {

// Entries, the connection and its counters come from a small JSON file (named by
// TAVIRO_SIMULATION) that tests and demonstrations rewrite; dialling and hanging up write it.
// A missing or malformed file reads as no entries and not connected.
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
    SimulationFile m_file;
};

} // namespace taviro
