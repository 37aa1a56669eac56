// The usage log's per-second and five-second operations against tables of growing size. The
// figures belong in README.md; nothing here asserts a time.
#include "BenchLogs.h"

#include <benchmark/benchmark.h>

using namespace taviro;
using namespace taviro::bench;

namespace {

void AddRow(benchmark::State& state)
{
    UsageLog& log = LogWithRows(state.range(0));
    qint64 next = log.rowCount();
    for (auto _ : state) {
        log.addRow(NumberedRow(next++));
    }
}

void RewriteRowByKey(benchmark::State& state)
{
    UsageLog& log = LogWithRows(state.range(0));
    SessionRow running = NumberedRow(state.range(0) / 2);
    for (auto _ : state) {
        running.TotalSessionTime = *running.TotalSessionTime + 1 / 3600.0;
        running.TotalSessionData = *running.TotalSessionData + 0.01;
        running.TimeLogOff = running.TimeLogOff->addSecs(1);
        log.updateRow(running.key(), running);
    }
}

void SumsOfAMonthForAnAccount(benchmark::State& state)
{
    UsageLog& log = LogWithRows(state.range(0));
    const QDate middle = NumberedRow(state.range(0) / 2).Date;
    for (auto _ : state) {
        benchmark::DoNotOptimize(log.sumsForAccount(Accounts.first(), middle.addDays(-30), middle));
    }
}

} // namespace

// Writes wait for the disk, so the wall clock is the one that counts.
void TableSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(1'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond)->UseRealTime();
}

BENCHMARK(AddRow)->Apply(TableSizes);
BENCHMARK(RewriteRowByKey)->Apply(TableSizes);
BENCHMARK(SumsOfAMonthForAnAccount)->Apply(TableSizes);

BENCHMARK_MAIN();
