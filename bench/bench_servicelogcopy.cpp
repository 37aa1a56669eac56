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

// The copy as it was first written: the same rows, one transaction for each page of 1,000,
// without the bus; for the figures side by side.
qint64 pageByPageWrite(const QList<SessionRow>& rows)
{
    const ServiceLogCopy target;
    UsageLog log;
    log.open(target.path(), target.key());
    QElapsedTimer clock;
    clock.start();
    for (qsizetype first = 0; first < rows.size(); first += ServiceLogCopy::PageRows) {
        log.mergeRows(rows.mid(first, ServiceLogCopy::PageRows));
    }
    return clock.elapsed();
}

void run(qint64 rows)
{
    SystemServiceRig rig(QStringLiteral(TAVIRO_BINARY));
    qint64 pageWrite = 0;
    {
        UsageLog log;
        log.open(rig.profile() + QStringLiteral("/Taviro3.mdb"), bench::Key);
        QList<SessionRow> batch;
        for (qint64 number = 0; number < rows; ++number) {
            batch.append(bench::NumberedRow(number));
        }
        log.addRows(batch);
        pageWrite = pageByPageWrite(log.rowsBefore(std::nullopt, int(rows)));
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
    QElapsedTimer opening;
    opening.start();
    check.openReadOnly(copy.path(), copy.key());
    const qint64 open = opening.elapsed();
    QTextStream(stdout) << "| " << rows << " | " << check.rowCount() << " | " << pageWrite << " ms | "
                        << first << " ms | " << again << " ms | " << open << " ms |\n";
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
    QTextStream(stdout)
        << "| rows in the service's log | rows copied | written page by page, no bus (before) "
           "| first copy | update, nothing new | opening the copy |\n"
           "| ---: | ---: | ---: | ---: | ---: | ---: |\n";
    for (const qint64 rows : {100'000}) {
        run(rows);
    }
    return 0;
}
