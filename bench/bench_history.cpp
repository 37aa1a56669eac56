// The history list over a log of 1,000,000 rows: filling it (the first page, newest first), sorting
// it by each column, and reading a page far down the list. The figures belong in README.md;
// nothing here asserts a time.
#include "BenchLogs.h"
#include "models/HistoryModel.h"

#include <benchmark/benchmark.h>

using namespace taviro;
using namespace taviro::bench;

namespace {

constexpr qint64 Rows = 1'000'000;

// Online, as the list mostly is: the newest row is the running one.
struct Online
{
    std::optional<SessionKey> runningRow;
    HistoryModel model;

    Online()
        : model(LogWithRows(Rows), [this] { return runningRow; })
    {
        runningRow = NumberedRow(Rows - 1).key();
    }
};

void FillHistoryList(benchmark::State& state)
{
    Online online;
    for (auto _ : state) {
        online.model.fillHistoryList();
        benchmark::DoNotOptimize(online.model.rowCount());
    }
}

void SortByColumn(benchmark::State& state)
{
    Online online;
    const int column = int(state.range(0));
    for (auto _ : state) {
        online.model.sort(column);
        benchmark::DoNotOptimize(online.model.index(0, column).data());
    }
    state.SetLabel(online.model.headerData(column, Qt::Horizontal).toString().toStdString());
}

// What the next page costs once a view has scrolled this far: the rows before it are skipped in
// the order's index.
void PageAtOffset(benchmark::State& state)
{
    const UsageLog& log = LogWithRows(Rows);
    const auto sort = HistorySort(state.range(0));
    const qint64 offset = state.range(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(log.rowsPage(sort, offset, HistoryModel::PageSize));
    }
}

} // namespace

BENCHMARK(FillHistoryList)->Unit(benchmark::kMillisecond);
BENCHMARK(SortByColumn)->DenseRange(0, HistoryModel::ColumnCount - 1)->Unit(benchmark::kMillisecond);
BENCHMARK(PageAtOffset)
    ->ArgsProduct({{int(HistorySort::NewestFirst), int(HistorySort::SessionTime), int(HistorySort::User)},
                   {0, 100'000, 900'000}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
