/*
 * Kills a maintenance driver with SIGKILL partway through an archive removal or a restore of the
 * usage log, then starts it again and checks which rows and files survive. Each test fills a
 * temporary profile's log, and for restores a backup too, from fixtureRows. runAndKillAt then runs
 * the driver with TAVIRO_PAUSE_AT naming a step and kills it once it reports pausing there.
 * runToTheEnd runs the "start" command, and keysIn reads the files back. Rows are compared as sets
 * of string keys, so order never matters and a missing or extra row changes the set.
 */
#include "TempProfile.h"
#include "storage/usagelog/DatabaseBackup.h"
#include "storage/usagelog/UsageLog.h"
#include "storage/usagelog/UsageLogArchive.h"

#include <QDir>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <csignal>

using namespace taviro;

namespace {

const QString Key = QStringLiteral("Rb8Vq-Ge");
// With four rows a day, 3000 rows reach 749 days back, about two years, so a 12-month cut-off
// leaves rows on both sides of it.
constexpr int Rows = 3000;

// Rows one a day, then several a day, ending today.
QList<SessionRow> fixtureRows(int count, int salt)
{
    QList<SessionRow> rows;
    const QDate today = QDate::currentDate();
    for (int index = 0; index < count; ++index) {
        // index / 4 puts four rows on each day: indexes 0 to 3 are today, 4 to 7 yesterday, and
        // index 2999 is 749 days back.
        const QDate date = today.addDays(-(index / 4));
        // Hours are 1, 6, 11 and 16 for index % 4 = 0..3, and the minute is `salt`; salts 0 and 30
        // give disjoint keys for the log and backup fixtures.
        const QTime start(index % 4 * 5 + 1, salt, 0);
        rows << SessionRow{date,
                           start,
                           0.5,
                           1.25 + index,
                           start.addSecs(1800),
                           QStringLiteral("Home ISP"),
                           QStringLiteral("World")};
    }
    // The data figure 1.25 + index differs on every row, so keysOf never merges two fixture rows.
    return rows;
}

// Key is date, log-on time and data total; it dereferences TotalSessionData, so every row passed
// must carry it.
QSet<QString> keysOf(const QList<SessionRow>& rows)
{
    QSet<QString> keys;
    for (const SessionRow& row : rows) {
        keys << row.Date.toString(Qt::ISODate) + QLatin1Char(' ') + row.TimeLogOn.toString(Qt::ISODate) +
                    QLatin1Char(' ') + QString::number(*row.TotalSessionData);
    }
    return keys;
}

// Every row of the file, opened as the program opens it (an interrupted transaction is rolled back).
QSet<QString> keysIn(const QString& path)
{
    // A fresh UsageLog on each call, so the file is reopened as a new start would see it.
    UsageLog log;
    log.open(path, Key);
    return keysOf(log.rows(LogFilter{}));
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files);
}

// Starts the driver and waits until it says it has paused at `step`, then kills it.
void runAndKillAt(const QString& profile, const QStringList& arguments, const QString& step)
{
    // TAVIRO_HOME points the driver at the test profile; the backend runs simulated from a file
    // under it.
    QProcess driver;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TAVIRO_HOME"), profile);
    environment.insert(QStringLiteral("TAVIRO_BACKEND"), QStringLiteral("simulated"));
    environment.insert(QStringLiteral("TAVIRO_SIMULATION"), profile + QStringLiteral("/none.json"));
    environment.insert(QStringLiteral("TAVIRO_PAUSE_AT"), step);
    driver.setProcessEnvironment(environment);
    driver.start(QStringLiteral(MAINTENANCE_DRIVER), arguments);
    QVERIFY(driver.waitForStarted());
    QByteArray said;
    const QByteArray paused = QByteArray("paused at ") + step.toUtf8();
    // Only stderr is searched for the marker; if the driver exits before pausing, the check fails
    // and shows what it printed.
    while (!said.contains(paused)) {
        QVERIFY2(driver.state() == QProcess::Running, said.constData());
        // Each wait is at most a second; the loop ends only on the marker or on the driver
        // stopping.
        driver.waitForReadyRead(1000);
        said += driver.readAllStandardError();
    }
    ::kill(pid_t(driver.processId()), SIGKILL);
    QVERIFY(driver.waitForFinished());
    // CrashExit confirms the driver died from the signal rather than finishing first.
    QCOMPARE(driver.exitStatus(), QProcess::CrashExit);
}

QString runToTheEnd(const QString& profile, const QStringList& arguments)
{
    QProcess driver;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TAVIRO_HOME"), profile);
    environment.insert(QStringLiteral("TAVIRO_BACKEND"), QStringLiteral("simulated"));
    environment.insert(QStringLiteral("TAVIRO_SIMULATION"), profile + QStringLiteral("/none.json"));
    driver.setProcessEnvironment(environment);
    driver.start(QStringLiteral(MAINTENANCE_DRIVER), arguments);
    // On a 120 s timeout the empty result makes every later contains() check fail.
    if (!driver.waitForFinished(120000)) {
        return {};
    }
    // Only stdout is returned, so the messages checked must come from there.
    return QString::fromUtf8(driver.readAllStandardOutput());
}

} // namespace

class TestMaintenanceKill : public QObject
{
    Q_OBJECT

private slots:
    // Killed at archive-copied or archive-synced the archive is not whole and the removal must be
    // undone; from archive-in-place on it must be finished.
    void anArchiveRemovalKilledAtAnyStepIsFinishedOrUndoneAtTheNextStart_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("archiveWhole");
        for (const char* step : {"archive-copied", "archive-synced"}) {
            QTest::newRow(step) << QString::fromLatin1(step) << false;
        }
        for (const char* step : {"archive-in-place", "archive-deleting", "archive-deleted"}) {
            QTest::newRow(step) << QString::fromLatin1(step) << true;
        }
    }

    void anArchiveRemovalKilledAtAnyStepIsFinishedOrUndoneAtTheNextStart()
    {
        QFETCH(QString, step);
        TempProfile profile;
        const QString logPath = profile.filePath(QStringLiteral("Taviro3.mdb"));
        const QList<SessionRow> rows = fixtureRows(Rows, 0);
        {
            UsageLog log;
            log.open(logPath, Key);
            log.addRows(rows);
        }
        // Twelve months matches the "12" passed to remove; rows on the cut-off day count as old.
        const QDate cutOff = QDate::currentDate().addMonths(-12);
        QList<SessionRow> old;
        QList<SessionRow> recent;
        for (const SessionRow& row : rows) {
            (row.Date <= cutOff ? old : recent) << row;
        }
        // Guards the fixture: an empty side would make the split checks trivial.
        QVERIFY(!old.isEmpty() && !recent.isEmpty());
        const QString archive = UsageLogArchive::archivePathFor(logPath, cutOff);

        runAndKillAt(profile.path(), {QStringLiteral("remove"), QStringLiteral("12")}, step);

        // The next start finishes the removal when its archive is whole, else undoes it, says which,
        // and leaves each row in exactly one of log and archive, with nothing of its own behind.
        QFETCH(bool, archiveWhole);
        const QString said = runToTheEnd(profile.path(), {QStringLiteral("start")});
        QVERIFY2(said.contains(archiveWhole ? QStringLiteral("has been finished")
                                            : QStringLiteral("has been undone")),
                 qPrintable(said));
        // The archive exists only when the removal was finished.
        QCOMPARE(QFile::exists(archive), archiveWhole);
        QCOMPARE(keysIn(logPath), archiveWhole ? keysOf(recent) : keysOf(rows));
        if (archiveWhole) {
            QCOMPARE(keysIn(archive), keysOf(old));
        }
        // A finished or undone removal must leave no partial copy, journal or archiving marker
        // behind.
        for (const QString& name : filesIn(profile.path())) {
            QVERIFY2(!name.contains(QStringLiteral(".partial")) &&
                         !name.endsWith(QStringLiteral("-journal")) &&
                         !name.endsWith(QStringLiteral(".archiving")),
                     qPrintable(name));
        }

        // Asked again, it is refused only when the rows really are in the archive, and done otherwise.
        const QString again = runToTheEnd(profile.path(), {QStringLiteral("remove"), QStringLiteral("12")});
        // Once finished, a second remove is refused; once undone, it runs now, so both cases end
        // in the same split.
        QVERIFY2(again.contains(archiveWhole ? QStringLiteral("already removed")
                                             : QStringLiteral("have been removed")),
                 qPrintable(again));
        QCOMPARE(keysIn(logPath), keysOf(recent));
        QCOMPARE(keysIn(archive), keysOf(old));
    }

    void aRestoreKilledAtAnyStepLeavesAWholeFile_data()
    {
        QTest::addColumn<QString>("step");
        // Three kill points around copying the backup over the log.
        for (const char* step : {"restore-copied", "restore-synced", "restore-renamed"}) {
            QTest::newRow(step) << QString::fromLatin1(step);
        }
    }

    void aRestoreKilledAtAnyStepLeavesAWholeFile()
    {
        QFETCH(QString, step);
        TempProfile profile;
        const QString logPath = profile.filePath(QStringLiteral("Taviro3.mdb"));
        const QString backupPath = DatabaseBackup::backupPathFor(logPath);
        const QList<SessionRow> logRows = fixtureRows(Rows, 0);
        // 1500 rows at minute 30, so backup keys never match log keys and the two contents can be
        // told apart.
        const QList<SessionRow> backupRows = fixtureRows(Rows / 2, 30);
        {
            UsageLog backup;
            backup.open(backupPath, Key);
            backup.addRows(backupRows);
            UsageLog log;
            log.open(logPath, Key);
            log.addRows(logRows);
        }
        runAndKillAt(profile.path(), {QStringLiteral("restore"), backupPath}, step);

        // Read before any restart: the log must already be wholly old or wholly backup, never a
        // mix.
        const QSet<QString> target = keysIn(logPath);
        QVERIFY(target == keysOf(logRows) || target == keysOf(backupRows));
        // Killed after the rename, the backup's rows are in place.
        QVERIFY(step != QLatin1String("restore-renamed") || target == keysOf(backupRows));
        // A restore must not change its source.
        QCOMPARE(keysIn(backupPath), keysOf(backupRows));

        // The next start removes the copy a cut-short restore left, and says the log is unchanged.
        const bool renamed = step == QLatin1String("restore-renamed");
        // Only a restore cut short before the rename is reported, and the log keeps its own rows.
        const QString said = runToTheEnd(profile.path(), {QStringLiteral("start")});
        QCOMPARE(said.contains(QStringLiteral("A restore of")), !renamed);
        QCOMPARE(keysIn(logPath), renamed ? keysOf(backupRows) : keysOf(logRows));
        // No restoring copy may outlive the next start.
        for (const QString& name : filesIn(profile.path())) {
            QVERIFY2(!name.contains(QStringLiteral(".restoring")), qPrintable(name));
        }
    }
};

QTEST_GUILESS_MAIN(TestMaintenanceKill)
#include "tst_maintenancekill.moc"
