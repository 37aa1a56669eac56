#include "AccountRows.h"
#include "TempProfile.h"

#include "service/ServiceLogCopy.h"
#include "storage/usagelog/UsageLog.h"
#include "storage/usagelog/UsageLogError.h"

#include <QFileInfo>
#include <QTest>

using namespace taviro;

namespace {

const QString Key = QStringLiteral("copy-key");
const QString Account = QStringLiteral("Home ISP");

// Every row of `log`, newest first.
QList<SessionRow> allRows(const UsageLog& log)
{
    return log.rowsBefore(std::nullopt, 1'000'000);
}

} // namespace

// The statistics' copy of the service's log follows it by the log's keys: the running row and new
// sessions from one page, anything else (rows removed, a session typed in) by reading every row.
class TestServiceLogCopy : public QObject
{
    Q_OBJECT

private slots:
    void followsTheSourceThroughEveryChange()
    {
        TempProfile profile;
        UsageLog source;
        source.open(profile.filePath(QStringLiteral("source.mdb")), Key);
        QList<SessionRow> rows;
        const QDate first(2024, 1, 1);
        // Several sessions a day, over more than two pages.
        for (int i = 0; i < 2 * ServiceLogCopy::PageRows + 500; ++i) {
            rows.append(accountRow(i % 3 ? Account : QStringLiteral("Work"), first.addDays(i / 4),
                                   QTime(2 + (i % 4) * 5, 0), 0.5, i));
        }
        source.addRows(rows);
        UsageLog copy;
        copy.open(profile.filePath(QStringLiteral("copy.mdb")), Key);

        int pagesRead = 0;
        const ServiceLogCopy::PageReader pages = [&](const std::optional<SessionKey>& before, int limit) {
            ++pagesRead;
            return source.rowsBefore(before, limit);
        };
        const auto update = [&] {
            pagesRead = 0;
            ServiceLogCopy::bringUpToDate(copy, pages, source.rowCount(), [] { return false; });
        };

        update();
        QCOMPARE(allRows(copy), allRows(source));
        QCOMPARE(pagesRead, 3);

        // The newest row grows (it was running) and a session begins: one page.
        SessionRow running = allRows(source).constFirst();
        running.TotalSessionTime = 3.0;
        running.TimeLogOff = running.TimeLogOn.addSecs(3 * 3600);
        QVERIFY(source.updateRow(running.key(), running));
        const QDate last = running.Date;
        source.addRow(accountRow(Account, last.addDays(1), QTime(8, 0), 0.25, 7));
        update();
        QCOMPARE(allRows(copy), allRows(source));
        QCOMPARE(pagesRead, 1);

        // Old rows removed, then a session typed in among the old ones: every row again.
        QVERIFY(source.deleteRowsBefore(first.addDays(30)) > 0);
        update();
        QCOMPARE(allRows(copy), allRows(source));
        source.addRow(accountRow(Account, first.addDays(100), QTime(23, 30), 0.1, 1));
        update();
        QCOMPARE(allRows(copy), allRows(source));

        // Nothing changed: the newest page only.
        update();
        QCOMPARE(pagesRead, 1);
    }

    // A cancelled update stops between pages; the next one reads every row.
    void aCancelledCopyIsMadeWholeNextTime()
    {
        TempProfile profile;
        UsageLog source;
        source.open(profile.filePath(QStringLiteral("source.mdb")), Key);
        QList<SessionRow> rows;
        for (int i = 0; i < ServiceLogCopy::PageRows + 10; ++i) {
            rows.append(accountRow(Account, QDate(2025, 1, 1).addDays(i), QTime(9, 0), 1, i));
        }
        source.addRows(rows);
        UsageLog copy;
        copy.open(profile.filePath(QStringLiteral("copy.mdb")), Key);
        const auto pages = [&](const std::optional<SessionKey>& before, int limit) {
            return source.rowsBefore(before, limit);
        };
        int asked = 0;
        ServiceLogCopy::bringUpToDate(copy, pages, source.rowCount(), [&] { return ++asked > 1; });
        QCOMPARE(copy.rowCount(), qint64(ServiceLogCopy::PageRows));
        ServiceLogCopy::bringUpToDate(copy, pages, source.rowCount(), [] { return false; });
        QCOMPARE(allRows(copy), allRows(source));
    }

    // A copy read again from the start is written at once: a read that fails half-way leaves it
    // as it was.
    void aFailedReadLeavesTheCopyAsItWas()
    {
        TempProfile profile;
        UsageLog source;
        source.open(profile.filePath(QStringLiteral("source.mdb")), Key);
        QList<SessionRow> rows;
        for (int i = 0; i < 2 * ServiceLogCopy::PageRows; ++i) {
            rows.append(accountRow(Account, QDate(2025, 1, 1).addDays(i / 2), QTime(9 + i % 2, 0), 1, i));
        }
        source.addRows(rows);
        UsageLog copy;
        copy.open(profile.filePath(QStringLiteral("copy.mdb")), Key);
        const auto pages = [&](const std::optional<SessionKey>& before, int limit) {
            return source.rowsBefore(before, limit);
        };
        ServiceLogCopy::bringUpToDate(copy, pages, source.rowCount(), [] { return false; });
        const QList<SessionRow> held = allRows(copy);

        QVERIFY(source.deleteRowsBefore(QDate(2025, 1, 10)) > 0);
        int read = 0;
        const auto failing = [&](const std::optional<SessionKey>& before, int limit) {
            if (++read > 2) {
                throw UsageLogError(UsageLogError::Kind::Other, QStringLiteral("the service went away"));
            }
            return source.rowsBefore(before, limit);
        };
        QVERIFY_THROWS_EXCEPTION(UsageLogError, ServiceLogCopy::bringUpToDate(
                                                    copy, failing, source.rowCount(), [] { return false; }));
        QCOMPARE(allRows(copy), held);
        ServiceLogCopy::bringUpToDate(copy, pages, source.rowCount(), [] { return false; });
        QCOMPARE(allRows(copy), allRows(source));
    }

    // The copy is private to this program: a folder of its own, and a file only it can open.
    void theCopyIsPrivate()
    {
        ServiceLogCopy copy;
        QVERIFY(copy.isReady());
        const QFileInfo folder(QFileInfo(copy.path()).absolutePath());
        QCOMPARE(folder.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
                 QFile::Permissions());
        QCOMPARE(QFileInfo(copy.path()).permissions() & (QFile::ReadGroup | QFile::ReadOther),
                 QFile::Permissions());
        UsageLog log;
        log.openReadOnly(copy.path(), copy.key());
        QCOMPARE(log.rowCount(), 0);
        ServiceLogCopy other;
        QVERIFY(other.key() != copy.key());
    }
};

QTEST_GUILESS_MAIN(TestServiceLogCopy)
#include "tst_servicelogcopy.moc"
