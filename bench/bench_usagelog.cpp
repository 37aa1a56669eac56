// The usage log's per-second and five-second operations against tables of growing size. The
// figures belong in README.md; nothing here asserts a time.
#include "storage/UsageLog.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace taviro;

namespace {

const QString Key = QStringLiteral("Rb8Vq-Ge");
const QStringList Accounts = {QStringLiteral("Home ISP"), QStringLiteral("Bob's Mobile"),
                              QStringLiteral("Work")};
const QStringList Users = {QStringLiteral("world"), QStringLiteral("anna"), QStringLiteral("bob"),
                           QStringLiteral("carol")};
const QDate FirstDay(1900, 1, 1);
constexpr int RowsPerDay = 8;

// Eight sessions a day, three hours apart, spread over three accounts and four users.
SessionRow NumberedRow(qint64 number)
{
    const QTime on(int(number % RowsPerDay) * 3, 0);
    return {FirstDay.addDays(number / RowsPerDay),
            on,
            0.5 + double(number % 7),
            12.5 * double(number % 11),
            on.addSecs(1800),
            Accounts.at(number % Accounts.size()),
            Users.at(number % Users.size())};
}

// One log per table size, filled once in a single transaction and kept for the whole run.
UsageLog& LogWithRows(qint64 rows)
{
    static QTemporaryDir folder;
    static std::map<qint64, std::unique_ptr<UsageLog>> logs;
    auto& log = logs[rows];
    if (!log) {
        log = std::make_unique<UsageLog>();
        log->open(folder.filePath(QStringLiteral("rows-%1.mdb").arg(rows)), Key);
        QList<SessionRow> batch;
        batch.reserve(rows);
        for (qint64 number = 0; number < rows; ++number) {
            batch.append(NumberedRow(number));
        }
        log->addRows(batch);
    }
    return *log;
}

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
