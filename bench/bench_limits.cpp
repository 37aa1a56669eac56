// The five-second refresh with limits on every period, each billing method and a phone tariff,
// against usage logs of growing size: the cost of closed sessions is kept, not read again, so the
// refresh must not grow with the log. Also the one full reading of a billing period that keeping
// them starts from. The figures belong in README.md; nothing here asserts a time.
#include "AccountRows.h"
#include "BenchLogs.h"
#include "MonitorRig.h"
#include "accounts/PeriodCharges.h"
#include "accounts/PhoneTariffs.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace taviro;

namespace {

constexpr qint64 BatchRows = 100'000;

void writeCostAndLimits(SettingsStore& settings, int billingType)
{
    PhoneTariffs tariffs(settings);
    if (tariffs.count() == 0) {
        PhoneTariff tariff;
        tariff.name = QStringLiteral("Local");
        tariff.flagfall = 0.25;
        tariff.ratesPerMinute = {0.10, 0.05, 0.08, 0.02};
        tariffs.add(tariff);
    }
    writeAccountSettings(settings, MonitorRig::Account,
                         {QStringLiteral("0LimitHour=3"), QStringLiteral("1LimitHour=5"),
                          QStringLiteral("2LimitHour=100"), QStringLiteral("3LimitHour=100000"),
                          QStringLiteral("0LimitData=500"), QStringLiteral("1LimitData=1000"),
                          QStringLiteral("2LimitData=20000"), QStringLiteral("3LimitData=9000000"),
                          QStringLiteral("WarnMeTime=0"), QStringLiteral("BillingType=%1").arg(billingType),
                          // "(Block Hours)": every session from 1999 on is billed.
                          QStringLiteral("Period=2"), QStringLiteral("Amount=10"), QStringLiteral("Cost=20"),
                          QStringLiteral("Excess=1.5"), QStringLiteral("0PeakRate=2"),
                          QStringLiteral("1PeakRate=1"), QStringLiteral("2PeakRate=1.5"),
                          QStringLiteral("3PeakRate=0.5"), QStringLiteral("MyTariffName=Local")});
}

// One program per table size, its log filled once and its session online, kept for the run.
MonitorRig& OnlineRigWithRows(qint64 rows)
{
    static std::map<qint64, std::unique_ptr<MonitorRig>> rigs;
    auto& rig = rigs[rows];
    if (!rig) {
        rig = std::make_unique<MonitorRig>(QDateTime(QDate(2026, 3, 14), QTime(1, 0, 0)));
        writeCostAndLimits(*rig->settings, 2);
        for (qint64 start = 0; start < rows; start += BatchRows) {
            QList<SessionRow> batch;
            for (qint64 number = start; number < std::min(rows, start + BatchRows); ++number) {
                SessionRow row = bench::NumberedRow(number);
                // Into the billed range of 1999 on.
                row.Date = row.Date.addDays(36524);
                batch.append(row);
            }
            rig->log().addRows(batch);
        }
        rig->network.connect(MonitorRig::Account, 1'000'000, 100'000);
        rig->tickAfter(0);
    }
    return *rig;
}

// The refresh of the fifth second: the six totals, the limit warnings, the account and phone
// cost, then the two limit checks.
void FifthSecondRefresh(benchmark::State& state)
{
    MonitorRig& rig = OnlineRigWithRows(state.range(0));
    writeCostAndLimits(*rig.settings, int(state.range(1)));
    rig.app().totalsRefresh().refreshTotals(false);
    for (auto _ : state) {
        rig.app().totalsRefresh().refreshTotals(false);
        rig.app().hooks().limits().checkTimeLimits();
        rig.app().hooks().limits().checkDataLimits();
    }
}

// What keeping the charges starts from: one reading of the billing period's sessions, once for
// each new period or changed window.
void FirstReadingOfThePeriod(benchmark::State& state)
{
    MonitorRig& rig = OnlineRigWithRows(state.range(0));
    PeriodCharges::Scope scope;
    scope.account = MonitorRig::Account;
    scope.period = BillingPeriod::of(2, 1, rig.clock.now().date());
    for (auto _ : state) {
        PeriodCharges charges(rig.log());
        benchmark::DoNotOptimize(charges.totals(scope, std::nullopt));
    }
}

} // namespace

void TableSizesAndMethods(benchmark::internal::Benchmark* benchmark)
{
    for (const int rows : {1'000, 100'000, 1'000'000}) {
        for (const int method : {0, 1, 2}) {
            benchmark->Args({rows, method});
        }
    }
    benchmark->ArgNames({"rows", "billing"})->Unit(benchmark::kMicrosecond)->UseRealTime();
}

BENCHMARK(FifthSecondRefresh)->Apply(TableSizesAndMethods);
BENCHMARK(FirstReadingOfThePeriod)
    ->Arg(1'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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
