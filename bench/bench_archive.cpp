// The removal of obsolete records from a large log while the tick goes on: the archive is written
// through a connection of its own off the window's thread, then the rows leave the log in one
// transaction. A timer stands for the tick and rewrites a running row every second; the figures
// are the removal's wall time and the longest gap between two ticks.
#include "BenchLogs.h"
#include "MockClock.h"
#include "ScriptedPrompts.h"
#include "TempProfile.h"
#include "maintenance/ObsoleteRecords.h"
#include "prompts/ErrorReporter.h"
#include "session/MonitorHooks.h"
#include "storage/SettingsStore.h"
#include "users/Supervision.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <benchmark/benchmark.h>

using namespace taviro;
using namespace taviro::bench;

namespace {

void ArchiveRemoval(benchmark::State& state)
{
    const qint64 rows = 1000000;
    const int years = int(state.range(0));
    const QString fixture = LogWithRows(rows).path();
    TempProfile profile;
    SettingsStore settings;
    MockClock clock;
    // The first row is dated 1 January 1900: the cut-off leaves `years` of rows before it.
    const QDate cutOff = FirstDay.addYears(years).addDays(-1);
    const QDate today = cutOff.addMonths(12 * 200);
    clock.setNow(QDateTime(today, QTime(12, 0)));
    ScriptedPrompts prompts;
    ErrorReporter errors(prompts, [] {});
    Supervision supervision;
    MonitorHooks hooks;
    double longestGapMs = 0;
    qint64 missedSeconds = 0;
    qint64 ticks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = profile.filePath(QStringLiteral("Taviro3.mdb"));
        for (const QString& name : QDir(profile.path()).entryList(QDir::Files)) {
            if (!name.startsWith(QStringLiteral("settings"))) {
                QFile::remove(profile.filePath(name));
            }
        }
        QFile::copy(fixture, path);
        UsageLog log;
        log.open(path, Key);
        const SessionRow running{today, QTime(11, 0), 0.0, 0.0, QTime(11, 0), Accounts.first(), Users.first()};
        log.addRow(running);
        MaintenanceParts parts{clock, settings, log, prompts, errors, supervision, hooks, [] { return false; }};
        ObsoleteRecords obsolete(parts, [] {});
        prompts.queueText(QString::number(12 * 200));
        QElapsedTimer sinceTick;
        QTimer tick;
        tick.setInterval(1000);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const double gap = double(sinceTick.restart());
            longestGapMs = std::max(longestGapMs, gap);
            missedSeconds += qint64(gap / 1000.0 + 0.5) - 1;
            ++ticks;
            SessionRow now = running;
            now.TotalSessionTime = double(ticks) / 3600;
            log.updateRow(running.key(), now);
        });
        sinceTick.start();
        tick.start();
        state.ResumeTiming();
        obsolete.remove();
        state.PauseTiming();
        // The gap that runs on past the removal counts too.
        const double lastGap = double(sinceTick.elapsed());
        longestGapMs = std::max(longestGapMs, lastGap);
        missedSeconds += std::max<qint64>(0, qint64(lastGap / 1000.0 + 0.5) - 1);
        state.counters["rows_left"] = double(log.rowCount());
        state.ResumeTiming();
    }
    state.counters["years"] = years;
    state.counters["longest_tick_gap_ms"] = longestGapMs;
    state.counters["missed_seconds"] = double(missedSeconds);
    state.counters["ticks"] = double(ticks);
}

} // namespace

BENCHMARK(ArchiveRemoval)->Arg(1)->Arg(10)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
