// The desktop program's start-up, from nothing to the window minimised to the tray, with a usage
// log of 1,000 and of 1,000,000 rows, the share of it that checks the whole log, and the backup of
// the whole log that every exit and every session's end makes. Runs under the offscreen platform,
// so no display is needed; the program's memory is measured on the real process by memory.sh. The
// figures belong in README.md; nothing here asserts a time.
#include "BenchLogs.h"
#include "DesktopApplication.h"
#include "MockClock.h"
#include "MockSystemDate.h"
#include "SimulatedNetwork.h"
#include "TempProfile.h"

#include "storage/SettingsStore.h"
#include "storage/usagelog/DatabaseBackup.h"
#include "storage/usagelog/UsageLog.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

using namespace taviro;

namespace {

const QString Account = QStringLiteral("Home ISP");
const QDate Today(2026, 3, 14);
constexpr qint64 BatchRows = 100'000;

// The benchmarks' sessions, eight a day, the last of them yesterday.
SessionRow PastRow(qint64 number, qint64 rows)
{
    SessionRow row = bench::NumberedRow(number);
    row.Date = Today.addDays(-1 - rows / bench::RowsPerDay + number / bench::RowsPerDay);
    return row;
}

// A profile whose log holds `rows` past sessions and whose first run is over, kept for the run.
struct Profile
{
    explicit Profile(qint64 rows)
        : network(folder.filePath(QStringLiteral("simulation.json")), {Account})
        , settings(folder.filePath(QStringLiteral("settings.db")))
    {
        qputenv("TAVIRO_BACKEND", "simulated");
        qputenv("TAVIRO_SIMULATION", network.path().toLocal8Bit());
        settings.writeSetting(QStringLiteral("Options"), QStringLiteral("NotFirstRun"), QStringLiteral("1"));
        UsageLog log;
        log.open(folder.filePath(QStringLiteral("Taviro3.mdb")), bench::Key);
        for (qint64 start = 0; start < rows; start += BatchRows) {
            QList<SessionRow> batch;
            for (qint64 number = start; number < std::min(rows, start + BatchRows); ++number) {
                batch.append(PastRow(number, rows));
            }
            log.addRows(batch);
        }
    }

    TempProfile folder;
    SimulatedNetwork network;
    SettingsStore settings;
    MockClock clock{QDateTime(Today, QTime(10, 0, 0))};
    MockSystemDate systemDate{clock};
};

Profile& ProfileWithRows(qint64 rows)
{
    static std::map<qint64, std::unique_ptr<Profile>> profiles;
    auto& profile = profiles[rows];
    if (!profile) {
        profile = std::make_unique<Profile>(rows);
    }
    return *profile;
}

// Everything a start does: one copy only, the log's repair and version test, opening it, crash
// recovery, the window with its accounts and the first page of the history, then the tray.
void StartToTheTray(benchmark::State& state)
{
    Profile& profile = ProfileWithRows(state.range(0));
    for (auto _ : state) {
        auto taviro =
            std::make_unique<DesktopApplication>(profile.settings, profile.clock, &profile.systemDate);
        taviro->start();
        QCoreApplication::processEvents();
        state.PauseTiming();
        taviro->requestExit(ExitReason::ByCode);
        taviro.reset();
        state.ResumeTiming();
    }
}

// The part of every start that checks the whole log (the repair's integrity check), alone.
void CheckTheLog(benchmark::State& state)
{
    Profile& profile = ProfileWithRows(state.range(0));
    const QString path = profile.folder.filePath(QStringLiteral("Taviro3.mdb"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(UsageLog::repair(path, bench::Key));
    }
}

// The backup that every exit and every session's end makes: the whole log copied into a new file.
void BackUpTheLog(benchmark::State& state)
{
    Profile& profile = ProfileWithRows(state.range(0));
    UsageLog log;
    log.open(profile.folder.filePath(QStringLiteral("Taviro3.mdb")), bench::Key);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DatabaseBackup::backupDatabase(log));
    }
}

} // namespace

BENCHMARK(StartToTheTray)
    ->Arg(1'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BackUpTheLog)
    ->Arg(1'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(CheckTheLog)
    ->Arg(1'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
