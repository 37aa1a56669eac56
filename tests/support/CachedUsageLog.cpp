#include "CachedUsageLog.h"

#include "storage/usagelog/UsageLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace taviro {

QString cachedUsageLog(const QString& name, qint64 rows, const std::function<SessionRow(qint64)>& row)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/cache");
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral("-%1.mdb").arg(rows);
    if (QFile::exists(path)) {
        return path;
    }
    QDir().mkpath(folder);
    // Filled under a name of its own, so an interrupted fill is never taken for a whole log, and
    // one per process: tests running side by side may fill the same log at once.
    const QString partial = path + QStringLiteral(".partial-%1").arg(QCoreApplication::applicationPid());
    QFile::remove(partial);
    {
        QList<SessionRow> all;
        all.reserve(rows);
        for (qint64 number = 0; number < rows; ++number) {
            all.append(row(number));
        }
        UsageLog log;
        log.open(partial, QStringLiteral("Rb8Vq-Ge"));
        // One transaction, one prepared statement: the indexes are the cost.
        log.addRows(all);
    }
    // Another process may have finished first; its log is the same.
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
    }
    return path;
}

QString cachedPastSessions(qint64 rows)
{
    return cachedUsageLog(QStringLiteral("past-sessions"), rows, [rows](qint64 index) {
        const QTime logOn(int(index % 8) * 3, 0);
        return SessionRow{QDate(2026, 3, 13).addDays(-(rows - 1 - index) / 8),
                          logOn,
                          1.5,
                          12.0,
                          logOn.addSecs(90 * 60),
                          QStringLiteral("Home ISP"),
                          QStringLiteral("World")};
    });
}

} // namespace taviro
