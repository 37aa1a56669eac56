// The desktop program's start-up, from nothing to the window minimised to the tray, with a usage
// log of 1,000 and of 1,000,000 rows, the share of it that checks the whole log, and the backup of
// the whole log that every exit and every session's end makes. Runs under the offscreen platform,
// so no display is needed; the program's memory is measured on the real process by memory.sh. The
// figures belong in README.md; nothing here asserts a time.
#include "DesktopApplication.h"
#include "MockClock.h"
#include "MockSystemDate.h"
#include "PastSessionsLog.h"
#include "SimulatedNetwork.h"
#include "TempProfile.h"

#include "app/Application.h"
#include "base/SystemClock.h"
#include "prompts/HeadlessPrompts.h"
#include "storage/SettingsStore.h"
#include "storage/settings/OptionsSettings.h"
#include "storage/usagelog/DatabaseBackup.h"
#include "storage/usagelog/UsageLog.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>

#include <benchmark/benchmark.h>

#include <memory>

using namespace taviro;

namespace {

const QString Account = QStringLiteral("Home ISP");
const QDate Today(2026, 3, 14);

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
        bench::CopyPastSessionsLog(rows, Today, logPath());
    }

    QString logPath() const { return folder.filePath(QStringLiteral("Taviro3.mdb")); }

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
// Argument 2: 1 when another program changed the file since the last clean close (its fingerprint
// no longer matches), so the start reads it whole.
void StartToTheTray(benchmark::State& state)
{
    Profile& profile = ProfileWithRows(state.range(0));
    const bool changed = state.range(1) != 0;
    {
        // One run that ends cleanly, so that an unchanged file is known closed whole.
        DesktopApplication first(profile.settings, profile.clock, &profile.systemDate);
        first.start();
        first.requestExit(ExitReason::ByCode);
    }
    for (auto _ : state) {
        if (changed) {
            state.PauseTiming();
            OptionsSettings(profile.settings).setUsageLogClosed(QStringLiteral("changed elsewhere"));
            state.ResumeTiming();
        }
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

// The recorder without windows (what taviro-recorder runs), from nothing to its first tick that
// records a session already up: one copy only, the log opened (and, after an unclean end, checked
// whole), crash recovery, the first tick. Argument 1 is the log's size, argument 2 whether the last
// run ended without closing the log.
void RecorderStartToFirstTick(benchmark::State& state)
{
    Profile& profile = ProfileWithRows(state.range(0));
    const bool unclean = state.range(1) != 0;
    SystemClock clock;
    HeadlessPrompts prompts;
    profile.network.connect(Account, 0, 0);
    {
        // One run that ends cleanly, so that the first measured start after it is a clean one.
        Application first(profile.settings, clock, prompts, &profile.systemDate);
        first.start();
        first.exit(ExitReason::ByCode);
    }
    for (auto _ : state) {
        state.PauseTiming();
        // A clean end leaves the log's fingerprint, an unclean one leaves nothing.
        if (unclean) {
            OptionsSettings(profile.settings).setUsageLogClosed(QString());
        }
        state.ResumeTiming();
        auto recorder = std::make_unique<Application>(profile.settings, clock, prompts, &profile.systemDate);
        QEventLoop firstTick;
        QObject::connect(&recorder->monitor(), &Monitor::ticked, &firstTick, &QEventLoop::quit);
        recorder->start();
        recorder->startMonitoring();
        firstTick.exec();
        state.PauseTiming();
        recorder->exit(ExitReason::ByCode);
        recorder.reset();
        state.ResumeTiming();
    }
    profile.network.disconnect();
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
    ->Args({1'000, 0})
    ->Args({1'000'000, 0})
    ->Args({1'000, 1})
    ->Args({1'000'000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(RecorderStartToFirstTick)
    ->Args({1'000, 0})
    ->Args({1'000'000, 0})
    ->Args({1'000, 1})
    ->Args({1'000'000, 1})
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
