// What the once-a-second poll costs: one IsConnected and the two counter reads of a tick.
#include "MockClock.h"
#include "NetworkManagerMock.h"
#include "net/InterfacesConnectionLayer.h"
#include "net/NetworkManagerConnectionLayer.h"
#include "net/SimulatedConnectionLayer.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace taviro;

namespace {

// Each iteration makes the three calls of one tick, both counter reads included, and DoNotOptimize
// keeps their results from being dropped as unused.
void poll(benchmark::State& run, ConnectionLayer& layer)
{
    for (auto _ : run) {
        benchmark::DoNotOptimize(layer.isConnected());
        benchmark::DoNotOptimize(layer.getBytesTransferred(true));
        benchmark::DoNotOptimize(layer.getBytesTransferred(false));
    }
}

// This machine's own interfaces and routes.
void BM_InterfacesPoll(benchmark::State& run)
{
    MockClock clock;
    InterfacesConnectionLayer layer(ConnectionOptions(), clock);
    // The label is read once before the timed loop, so it records the state the poll figures were
    // taken in.
    run.SetLabel(layer.isConnected() ? "connected via " + layer.active().interfaceName.toStdString()
                                     : "not connected");
    poll(run, layer);
}
BENCHMARK(BM_InterfacesPoll);

void BM_SimulatedPoll(benchmark::State& run)
{
    // The folder and its file live until the benchmark returns, so they outlast every poll.
    QTemporaryDir dir;
    ConnectionOptions options;
    options.simulationFile = dir.filePath(QStringLiteral("simulation.json"));
    QSaveFile file(options.simulationFile);
    file.open(QIODevice::WriteOnly);
    file.write(
        R"({"entries": ["Home ISP", "Bob's Mobile"], "connected": "Bob's Mobile", "rx": 1048576, "tx": 2048})");
    // QSaveFile writes the file whole only on commit, and the layer is built after it, so the file
    // is complete when the layer is handed its path.
    file.commit();
    MockClock clock;
    SimulatedConnectionLayer layer(options, clock);
    poll(run, layer);
}
BENCHMARK(BM_SimulatedPoll);

// With NetworkManager's state unchanged since its last signal; counters from sysfs.
void BM_NetworkManagerPoll(benchmark::State& run)
{
    // The benchmark is skipped with the reason, not failed, when the mock cannot run here.
    if (const QString reason = NetworkManagerMock::unavailableReason(); !reason.isEmpty()) {
        run.SkipWithError(reason.toStdString().c_str());
        return;
    }
    NetworkManagerMock mock;
    QString problem;
    if (!mock.start(&problem)) {
        run.SkipWithError(problem.toStdString().c_str());
        return;
    }
    // The device is set up on the loopback interface and made part of the primary active
    // connection.
    const QString device = mock.addWiFiDevice(QStringLiteral("lo"), QStringLiteral("lo"));
    const QString profile = mock.addProfile(QStringLiteral("Home ISP"), QStringLiteral("802-11-wireless"));
    mock.setPrimaryConnection(mock.addActiveConnection({device}, profile, QStringLiteral("wifi"), 2));
    ConnectionOptions options;
    // The layer reaches the mock through the mock's own bus connection name.
    options.dbusConnectionName = mock.connectionName();
    MockClock clock;
    NetworkManagerConnectionLayer layer(mock.bus(), options, clock);
    run.SetLabel(layer.isConnected() ? "connected" : "not connected");
    poll(run, layer);
}
BENCHMARK(BM_NetworkManagerPoll);

} // namespace

int main(int argc, char* argv[])
{
    // The application object is made first and lives until main returns, so it outlasts every
    // benchmark.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
