// The shared log on a real PostgreSQL cluster (made as the tests make theirs): the shared figures
// of one account (ten machines) for a day, a month and all time while the table holds the rows of
// ten machines and then of 1,000 machines for a year (about 2.9 million rows), and the sender's
// cost per row in a batch and for the running row alone. The figures belong in README.md.
#include "PostgresCluster.h"
#include "sharedlog/PostgresConnection.h"
#include "sharedlog/SharedLogReader.h"
#include "sharedlog/SharedLogSchema.h"
#include "sharedlog/SharedLogWriter.h"

#include <QCoreApplication>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace taviro;

namespace {

PostgresCluster* cluster = nullptr;

// Eight sessions a day for a year on each machine; ten machines to an account.
void fillMachines(int machines)
{
    static int filled = -1;
    if (filled == machines) {
        return;
    }
    cluster->runAsAdmin(QStringLiteral("TRUNCATE taviro.sessions, taviro.machines"));
    cluster->runAsAdmin(QStringLiteral(R"sql(
        INSERT INTO taviro.machines (machine) SELECT md5('m' || m)::uuid FROM generate_series(0, %1 - 1) m;
        INSERT INTO taviro.sessions
            (machine, "Date", "TimeLogOn", "ISPName", "User", seconds, bytes, "TimeLogOff", running)
        SELECT md5('m' || m)::uuid, current_date - d, make_time(h * 3, 0, 0), 'Account ' || (m / 10),
               'Pupil ' || (m / 10) || '-' || (h % 4), 3600, 52428800, make_time(h * 3 + 1, 0, 0), false
        FROM generate_series(0, %1 - 1) m, generate_series(0, 364) d, generate_series(0, 7) h;
        )sql")
                            .arg(machines));
    cluster->runAsAdmin(QStringLiteral("VACUUM ANALYZE taviro.sessions"));
    filled = machines;
}

enum Period
{
    Day,
    Month,
    AllTime
};

void SharedFigure(benchmark::State& state)
{
    fillMachines(int(state.range(0)));
    PostgresConnection server;
    server.connect(cluster->conninfo(QStringLiteral("bench_pc")));
    const SharedLogReader reader(server);
    const QDate today = QDate::currentDate();
    const QDate from = state.range(1) == Day ? today : state.range(1) == Month ? today.addDays(-30) : QDate();
    qint64 bytes = 0;
    for (auto _ : state) {
        bytes = reader.sumsForAccount(QStringLiteral("account 0"), from, today).bytes;
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["rows"] = double(bytes / 52428800);
}

// A batch of new rows of one machine per iteration, as the sender sends an outbox.
void SenderBatch(benchmark::State& state)
{
    PostgresConnection server;
    server.connect(cluster->conninfo(QStringLiteral("bench_pc")));
    SharedLogWriter writer(server, QUuid::createUuid().toString(QUuid::WithoutBraces));
    writer.registerMachine();
    const int rows = int(state.range(0));
    QDate day(2020, 1, 1);
    for (auto _ : state) {
        QList<SessionRow> batch;
        for (int row = 0; row < rows; ++row) {
            batch.append({day, QTime(0, 0).addSecs(row * 60), 0.5, 20.0, QTime(0, 0).addSecs(row * 60 + 30),
                          QStringLiteral("Account 0"), QStringLiteral("Pupil 0-0")});
        }
        writer.send(batch);
        day = day.addDays(1);
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// The running row sent again each minute: the update of a row that is there.
void SenderRunningRow(benchmark::State& state)
{
    PostgresConnection server;
    server.connect(cluster->conninfo(QStringLiteral("bench_pc")));
    SharedLogWriter writer(server, QUuid::createUuid().toString(QUuid::WithoutBraces));
    writer.registerMachine();
    SessionRow running{
        QDate(2021, 1, 1),          QTime(8, 0), 0.0, 0.0, std::nullopt, QStringLiteral("Account 0"),
        QStringLiteral("Pupil 0-0")};
    for (auto _ : state) {
        *running.TotalSessionTime += 1.0 / 60;
        writer.send({running});
    }
}

} // namespace

BENCHMARK(SharedFigure)
    ->ArgNames({"machines", "period"})
    ->Args({10, Day})
    ->Args({10, Month})
    ->Args({10, AllTime})
    ->Args({1000, Day})
    ->Args({1000, Month})
    ->Args({1000, AllTime})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(SenderBatch)->Arg(1)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SenderRunningRow)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    PostgresCluster postgres;
    if (!postgres.start()) {
        std::fprintf(stderr, "No PostgreSQL cluster: %s\n", qPrintable(postgres.skipReason()));
        return 1;
    }
    cluster = &postgres;
    postgres.addRecorderRoles({QStringLiteral("bench_pc")});
    PostgresConnection owner;
    owner.connect(postgres.conninfo());
    SharedLogSchema::ensure(owner);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
