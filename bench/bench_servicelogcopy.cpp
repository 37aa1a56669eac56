// The statistics' copy of the system service's log: the first copy of every row through the bus,
// and an update when only the running row has changed. The service runs as root on a private
// system bus (SystemServiceRig), as in tst_systemclient; run as root.
#include "BenchLogs.h"
#include "SystemServiceRig.h"

#include "service/ServiceLogCopy.h"
#include "service/SystemServiceClient.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <csignal>

using namespace taviro;

namespace {

void run(qint64 rows)
{
    SystemServiceRig rig(QStringLiteral(TAVIRO_BINARY));
    {
        UsageLog log;
        log.open(rig.profile() + QStringLiteral("/Taviro3.mdb"), bench::Key);
        QList<SessionRow> batch;
        for (qint64 number = 0; number < rows; ++number) {
            batch.append(bench::NumberedRow(number));
        }
        log.addRows(batch);
    }
    QString problem;
    if (!rig.start(&problem)) {
        QTextStream(stderr) << "the service did not start: " << problem << '\n';
        return;
    }
    const QDBusConnection bus =
        QDBusConnection::connectToBus(rig.busAddress(), QStringLiteral("bench-%1").arg(rows));
    ServiceLogCopy copy;
    QElapsedTimer clock;
    clock.start();
    SystemServiceClient::updateLogCopy(bus, copy, [] { return false; });
    const qint64 first = clock.elapsed();
    clock.restart();
    SystemServiceClient::updateLogCopy(bus, copy, [] { return false; });
    const qint64 again = clock.elapsed();
    UsageLog check;
    check.openReadOnly(copy.path(), copy.key());
    QTextStream(stdout) << "| " << rows << " | " << check.rowCount() << " | " << first << " ms | " << again
                        << " ms |\n";
    rig.program().endWith(SIGTERM);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString reason = SystemServiceRig::unavailableReason();
    if (!reason.isEmpty()) {
        QTextStream(stderr) << reason << '\n';
        return 1;
    }
    QTextStream(stdout) << "| rows in the service's log | rows copied | first copy | update, nothing new |\n"
                           "| ---: | ---: | ---: | ---: |\n";
    for (const qint64 rows : {100'000}) {
        run(rows);
    }
    return 0;
}
