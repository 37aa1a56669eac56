// The monitor's work once a second while online (the connection test on the simulated backend,
// the counters, the rewrite of the running row, the mirror) and every fifth second (the six
// totals), against usage logs of growing size. The figures belong in README.md; nothing here
// asserts a time.
#include "BenchLogs.h"
#include "MonitorRig.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace taviro;

namespace {

constexpr qint64 BatchRows = 100'000;

// One program per table size, its log filled once and its session online, kept for the run.
MonitorRig& OnlineRigWithRows(qint64 rows)
{
    static std::map<qint64, std::unique_ptr<MonitorRig>> rigs;
    auto& rig = rigs[rows];
    if (!rig) {
        rig = std::make_unique<MonitorRig>(QDateTime(QDate(2026, 3, 14), QTime(1, 0, 0)));
        for (qint64 start = 0; start < rows; start += BatchRows) {
            QList<SessionRow> batch;
            for (qint64 number = start; number < std::min(rows, start + BatchRows); ++number) {
                batch.append(bench::NumberedRow(number));
            }
            rig->log().addRows(batch);
        }
        // The state file stays as it is while the benchmark runs: rewriting it would put its own
        // disk flushes into the figures.
        rig->network.connect(MonitorRig::Account, 1'000'000, 100'000);
        rig->tickAfter(0);
    }
    return *rig;
}

void OnlineTick(benchmark::State& state)
{
    MonitorRig& rig = OnlineRigWithRows(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // Seconds that are not a fifth one: this is the work of the four ticks in between.
        rig.clock.advanceSeconds(rig.clock.now().time().second() % 5 == 4 ? 2 : 1);
        state.ResumeTiming();
        rig.app().monitor().tick();
    }
}

void FifthSecondTick(benchmark::State& state)
{
    MonitorRig& rig = OnlineRigWithRows(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        rig.clock.advanceSeconds(5 - rig.clock.now().time().second() % 5);
        state.ResumeTiming();
        rig.app().monitor().tick();
    }
}

void RefreshTotals(benchmark::State& state)
{
    MonitorRig& rig = OnlineRigWithRows(state.range(0));
    for (auto _ : state) {
        rig.app().totalsRefresh().refreshTotals(false);
    }
}

} // namespace

// Writes wait for the disk, so the wall clock is the one that counts.
void TableSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(1'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond)->UseRealTime();
}

BENCHMARK(OnlineTick)->Apply(TableSizes);
BENCHMARK(FifthSecondTick)->Apply(TableSizes);
BENCHMARK(RefreshTotals)->Apply(TableSizes);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
