// The statistics over logs of 100,000 and 1,000,000 rows: the usage query for each field, each of the
// eight chart grids, the report's pagination (making the report and drawing its first and last page)
// and the HTML export of every row. The report logs hold one account, so every row is in the
// report. The figures belong in README.md; nothing here asserts a time.
#include "BenchLogs.h"
#include "reports/ReportHtml.h"
#include "reports/UsageChart.h"
#include "reports/UsageQuery.h"
#include "reports/UsageReport.h"

#include <QFile>

#include <benchmark/benchmark.h>

using namespace taviro;
using namespace taviro::bench;

namespace {

const QString Home = QStringLiteral("Home ISP");

// Every row of one account, eight a day, four users.
UsageLog& ReportLog(qint64 rows)
{
    return LogWithRows(rows, Home);
}

ReportRequest WholeReport(qint64 rows)
{
    return {Home, std::nullopt, FirstDay, FirstDay.addDays(rows / RowsPerDay + 1)};
}

// The query over the whole log; range(1) 1 narrows it to one account and one user.
void Query(benchmark::State& state)
{
    const qint64 rows = state.range(0);
    const UsageLog& log = LogWithRows(rows);
    QueryRequest request{QueryCalculation::Average,
                         QueryField(state.range(1)),
                         FirstDay,
                         FirstDay.addDays(rows / RowsPerDay + 1),
                         std::nullopt,
                         std::nullopt};
    if (state.range(2)) {
        request.account = Accounts.at(0);
        request.user = Users.at(0);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(UsageQuery::calculate(log, request));
    }
    state.SetLabel(UsageQuery::fieldNames().at(state.range(1)).toStdString() +
                   (state.range(2) ? ", one account and user" : ", (all)"));
}

void Chart(benchmark::State& state)
{
    const UsageLog& log = LogWithRows(state.range(0));
    const auto kind = ChartKind(state.range(1));
    for (auto _ : state) {
        benchmark::DoNotOptimize(UsageChart::build(log, kind));
    }
    state.SetLabel(UsageChart::kindNames().at(int(kind)).toStdString());
}

// From the button to the preview's first page: the rows counted, page 1 read and laid out.
void ReportFirstPage(benchmark::State& state)
{
    const qint64 rows = state.range(0);
    const UsageLog& log = ReportLog(rows);
    for (auto _ : state) {
        const UsageReport report(log, WholeReport(rows));
        benchmark::DoNotOptimize(report.page(1));
    }
}

// The last page: the rows before it skipped, the summary computed.
void ReportLastPage(benchmark::State& state)
{
    const qint64 rows = state.range(0);
    const UsageReport report(ReportLog(rows), WholeReport(rows));
    for (auto _ : state) {
        benchmark::DoNotOptimize(report.page(report.pageCount()));
    }
    state.counters["pages"] = double(report.pageCount());
}

void HtmlExport(benchmark::State& state)
{
    const qint64 rows = state.range(0);
    const UsageLog& log = ReportLog(rows);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report.htm"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReportHtml::exportTo(log, WholeReport(rows), path));
    }
    state.counters["bytes"] = double(QFile(path).size());
}

} // namespace

BENCHMARK(Query)->ArgsProduct({{100'000, 1'000'000}, {0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(Chart)
    ->ArgsProduct({{100'000, 1'000'000}, benchmark::CreateDenseRange(0, 7, 1)})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ReportFirstPage)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReportLastPage)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(HtmlExport)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
