// What the database menu's commands and the service import offer cost the thread that calls them,
// at 100,000 and 1,000,000 rows: the window's thread, where they run today, must not be held for
// more than 100 ms at 100,000 rows.
#include "BenchLogs.h"
#include "storage/usagelog/DatabaseBackup.h"

#include <QFile>

#include <benchmark/benchmark.h>

using namespace taviro;
using namespace taviro::bench;

namespace {

// The import offer's old question: how many rows (every row counted).
void CountEveryRow(benchmark::State& state)
{
    const UsageLog& log = LogWithRows(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(log.rowCount());
    }
}

// Its new one: is there any row (one step down the key's index).
void AnyRowAtAll(benchmark::State& state)
{
    const UsageLog& log = LogWithRows(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(log.rowsBefore(std::nullopt, 1).isEmpty());
    }
}

// DBase > Backup: a copy of the open log beside it.
void BackupNow(benchmark::State& state)
{
    const UsageLog& log = LogWithRows(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(DatabaseBackup::backupDatabase(log));
    }
    QFile::remove(DatabaseBackup::backupPathFor(log.path()));
}

// DBase > Repair on a sound log: every page read and checked.
void RepairASoundLog(benchmark::State& state)
{
    UsageLog& log = LogWithRows(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(log.repair());
    }
}

void Sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
}

} // namespace

BENCHMARK(CountEveryRow)->Apply(Sizes);
BENCHMARK(AnyRowAtAll)->Apply(Sizes);
BENCHMARK(BackupNow)->Apply(Sizes);
BENCHMARK(RepairASoundLog)->Apply(Sizes);

BENCHMARK_MAIN();
