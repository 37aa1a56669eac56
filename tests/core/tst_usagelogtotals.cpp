/*
 * Checks that an account's all-time sums, asked for with two null dates, match what summing its
 * rows over every date gives. The cases cover inserts, second-by-second updates, a move to another
 * account, deletions, a compacted copy, a repair of a damaged file, and a file whose totals table
 * and triggers were removed. compareTotals is the shared check, taking the range 1-1-1 to
 * 9999-12-31 as the reference.
 */
#include "TempProfile.h"
#include "storage/usagelog/UsageLog.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace taviro;

namespace {

const QString Key = QStringLiteral("Rb8Vq-Ge");
const QString Home = QStringLiteral("Home ISP");

// Builds a 9:00 to 10:00 session on the given day of March 2026; null hours or megabytes give a
// row that is counted but adds nothing to the sums.
SessionRow rowOn(int day, const QString& account, std::optional<double> hours,
                 std::optional<double> megabytes)
{
    return {QDate(2026, 3, day),    QTime(9, 0, 0), hours, megabytes, QTime(10, 0, 0), account,
            QStringLiteral("World")};
}

// The all-time sums as the rows themselves add up.
UsageSums summedFromRows(const UsageLog& log, const QString& account)
{
    return log.sumsForAccount(account, QDate(1, 1, 1), QDate(9999, 12, 31));
}

void compareTotals(const UsageLog& log, const QString& account)
{
    const UsageSums kept = log.sumsForAccount(account, QDate(), QDate());
    const UsageSums summed = summedFromRows(log, account);
    QCOMPARE(kept.rows, summed.rows);
    // Sums are compared within 1e-9, not exactly, because kept totals add and subtract in another
    // order than a fresh sum; the message shows the kept hours.
    QVERIFY2(qAbs(kept.hours - summed.hours) < 1e-9, qPrintable(QString::number(kept.hours)));
    QVERIFY(qAbs(kept.megabytes - summed.megabytes) < 1e-9);
}

} // namespace

// An account's all-time sums come from totals that the log keeps as rows change.
class TestUsageLogTotals : public QObject
{
    Q_OBJECT

private slots:
    void followEveryChangeOfTheRows()
    {
        TempProfile profile;
        UsageLog log;
        log.open(profile.filePath(QStringLiteral("Taviro3.mdb")), Key);
        QCOMPARE(log.sumsForAccount(Home, QDate(), QDate()).rows, 0);

        log.addRow(rowOn(1, Home, 1.5, 3.0));
        log.addRow(rowOn(2, Home.toUpper(), std::nullopt, std::nullopt));
        log.addRows({rowOn(3, QStringLiteral("Work"), 2.0, 1.0), rowOn(4, Home, 0.25, 0.5)});
        // Home's 1.5 and 0.25 hours give 1.75; the upper-case HOME row joins Home with null hours,
        // so rows is 3, while the Work row stays apart.
        QCOMPARE(log.sumsForAccount(Home, QDate(), QDate()).hours, 1.75);
        QCOMPARE(log.sumsForAccount(Home, QDate(), QDate()).rows, 3);

        // The running row rewritten second by second, then moved to another account.
        SessionRow running = rowOn(2, Home, 0, 0);
        // Each pass rewrites the day-2 row under its own key, so the totals must take out the old
        // values and add the new ones 100 times without drifting.
        for (int second = 1; second <= 100; ++second) {
            running.TotalSessionTime = second / 3600.0;
            running.TotalSessionData = second * 0.01;
            QVERIFY(log.updateRow(running.key(), running));
        }
        compareTotals(log, Home);
        running.ISPName = QStringLiteral("Work");
        QVERIFY(log.updateRow(running.key(), running));
        compareTotals(log, Home);
        compareTotals(log, QStringLiteral("Work"));

        // Days 1, 2 and 3 go; Home keeps only its 0.25-hour day-4 row, and Work, which held the
        // moved row and the day-3 row, has no rows left, asked for in lower case.
        QCOMPARE(log.deleteRowsBefore(QDate(2026, 3, 4)), 3);
        compareTotals(log, Home);
        QCOMPARE(log.sumsForAccount(QStringLiteral("work"), QDate(), QDate()).rows, 0);
        QCOMPARE(log.sumsForAccount(Home, QDate(), QDate()).hours, 0.25);
    }

    void travelWithACompactedCopy()
    {
        TempProfile profile;
        UsageLog log;
        log.open(profile.filePath(QStringLiteral("Taviro3.mdb")), Key);
        log.addRow(rowOn(1, Home, 1.0, 2.0));
        log.compactTo(profile.filePath(QStringLiteral("copy.mdb")));
        UsageLog copy;
        copy.open(profile.filePath(QStringLiteral("copy.mdb")), Key);
        copy.addRow(rowOn(2, Home, 1.0, 2.0));
        // 1.0 from the compacted row plus 1.0 added to the copy shows that the totals, and the
        // triggers keeping them, came along.
        QCOMPARE(copy.sumsForAccount(Home, QDate(), QDate()).hours, 2.0);
    }

    void areSummedAfreshAfterARepair()
    {
        TempProfile profile;
        const QString path = profile.filePath(QStringLiteral("Taviro3.mdb"));
        {
            UsageLog log;
            log.open(path, Key);
            QList<SessionRow> rows;
            for (int number = 0; number < 1500; ++number) {
                // Four sessions a day at hours 0, 6, 12 and 18, alternating Work and Home, with
                // 0.25 + number hours so each row weighs differently.
                rows.append({QDate(2024, 1, 1).addDays(number / 4), QTime(number % 4 * 6, 0, 0),
                             0.25 + number, number * 1.5, QTime(23, 0, 0),
                             number % 2 ? Home : QStringLiteral("Work"), QStringLiteral("World")});
            }
            log.addRows(rows);
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // Overwrites 64 bytes at offset 100 of every tenth 1024-byte block, from a third to two
        // thirds of the file, damaging part of the stored rows.
        for (qsizetype page = bytes.size() / 1024 / 3; page < bytes.size() / 1024 * 2 / 3; page += 10) {
            bytes.replace(page * 1024 + 100, 64, QByteArray(64, 'X'));
        }
        QVERIFY(file.seek(0));
        file.write(bytes);
        file.close();

        const RepairOutcome outcome = UsageLog::repair(path, Key);
        QCOMPARE(outcome.status, RepairOutcome::Status::Repaired);
        // Fewer than 1500 salvaged rows means totals kept before the damage would no longer match,
        // so they must be summed again from what survived.
        QVERIFY(outcome.rowsSalvaged < 1500);
        UsageLog log;
        log.open(path, Key);
        compareTotals(log, Home);
        compareTotals(log, QStringLiteral("Work"));
    }

    void areAddedToAnOlderFile()
    {
        const QString sqlcipher = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
        if (sqlcipher.isEmpty()) {
            QSKIP("the sqlcipher shell is not installed");
        }
        TempProfile profile;
        const QString path = profile.filePath(QStringLiteral("Taviro3.mdb"));
        {
            UsageLog log;
            log.open(path, Key);
            log.addRows({rowOn(1, Home, 1.0, 2.0), rowOn(2, Home, 3.0, 4.0)});
        }
        QProcess shell;
        shell.start(sqlcipher, {path});
        // Drops the totals table and its three triggers through the shell with the log's key,
        // leaving a file like one made before totals were kept.
        shell.write("PRAGMA key = 'Rb8Vq-Ge';\n"
                    "DROP TRIGGER TimeLogAccountTotalsInsert; DROP TRIGGER TimeLogAccountTotalsDelete;\n"
                    "DROP TRIGGER TimeLogAccountTotalsUpdate; DROP TABLE TimeLogAccountTotals;\n");
        shell.closeWriteChannel();
        QVERIFY(shell.waitForFinished());
        QCOMPARE(shell.readAllStandardError(), QByteArray());

        UsageLog log;
        log.open(path, Key);
        // Opening builds the totals again from the rows (1.0 + 3.0), and the triggers it adds
        // carry the next row into them (5.0).
        QCOMPARE(log.sumsForAccount(Home, QDate(), QDate()).hours, 4.0);
        log.addRow(rowOn(3, Home, 1.0, 1.0));
        QCOMPARE(log.sumsForAccount(Home, QDate(), QDate()).hours, 5.0);
    }
};

QTEST_GUILESS_MAIN(TestUsageLogTotals)
#include "tst_usagelogtotals.moc"
