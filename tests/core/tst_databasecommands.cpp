/*
 * Drives DatabaseCommands through a MonitorRig. The rig's prompts object records every message and
 * every file or text request, and answers from queued replies. Each test queues answers, calls a
 * command, then checks what was said and which files changed. The tests cover backup, repair on
 * the calling thread and on workers, restore, and opening another log. They also cover removing
 * obsolete records into an archive, the supervisor and service guards, the monthly reminder, and
 * start-up with a log of an earlier version. Helpers read raw bytes or row dates from files and
 * list the folder's log files, ignoring the files the running program keeps.
 */
#include "MonitorRig.h"
#include "maintenance/DatabaseCommands.h"
#include "maintenance/MaintenanceParts.h"
#include "maintenance/ObsoleteRecords.h"
#include "storage/SqliteConnection.h"
#include "storage/settings/OptionsSettings.h"
#include "storage/settings/UsersSettings.h"
#include "storage/usagelog/DatabaseBackup.h"
#include "storage/usagelog/UsageLogArchive.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

using namespace taviro;

namespace {

// Password used for every log these tests create or read.
const QString Key = QStringLiteral("Rb8Vq-Ge");

// Reads the whole file; a file that cannot be opened yields an empty array, so a before-and-after
// comparison also notices a file that vanished.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds a row on the given day for MonitorRig's account, ending at start plus the hours; e.g. the
// defaults give 09:00 to 10:00, with 2.5 in the fourth field.
SessionRow rowOn(const QDate& date, const QTime& start = QTime(9, 0), double hours = 1)
{
    return SessionRow{date,
                      start,
                      hours,
                      2.5,
                      start.addSecs(qint64(hours * 3600)),
                      MonitorRig::Account,
                      QStringLiteral("World")};
}

// Opens the file read-only with the shared password and lists the date of every row an empty
// LogFilter returns.
QList<QDate> datesIn(const QString& path)
{
    UsageLog log;
    log.openReadOnly(path, Key);
    QList<QDate> dates;
    for (const SessionRow& row : log.rows(LogFilter{})) {
        dates << row.Date;
    }
    return dates;
}

// Writes a file, under the shared password, whose TimeLog table has six untyped columns: the
// layout the commands must reject as an earlier version. The QVERIFY macros return early from this
// void helper on failure.
void makeFileOfEarlierVersion(const QString& path)
{
    SqliteConnection older;
    QVERIFY(older.open(path, SqliteConnection::OpenMode::ReadWriteCreate, Key));
    QVERIFY(older.exec(QStringLiteral("CREATE TABLE TimeLog (a, b, c, d, e, f)")));
}

// The folder's files that belong to the log: the log, its backup, archives and any temporary file.
QStringList logFilesIn(const QString& folder)
{
    // Hidden is included so that dot-named temporary files are listed too.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.removeIf([](const QString& name) {
        // The open log's write-ahead files and the crash mirror belong to the running program.
        return name.startsWith(QStringLiteral("settings.db")) || name.contains(QStringLiteral("lock")) ||
               name.endsWith(QStringLiteral(".json")) || name.endsWith(QStringLiteral("-wal")) ||
               name.endsWith(QStringLiteral("-shm")) || name == QStringLiteral("session-mirror");
    });
    return names;
}

// Counts the supervisor questions and answers them as told.
class CountingSupervisor final : public SupervisorGate
{
public:
    // Keeps a reference to the caller's counter, which must outlive this object, and the fixed
    // reply.
    CountingSupervisor(int& asked, bool answer)
        : m_asked(asked)
        , m_answer(answer)
    {}
    // Ignores its argument; every question raises the count and gets the same answer.
    bool askSupervisorPassword(bool) override
    {
        ++m_asked;
        return m_answer;
    }

private:
    int& m_asked;
    bool m_answer;
};

} // namespace

class TestDatabaseCommands : public QObject
{
    Q_OBJECT

private slots:
    // Messages and dates below are compared in US English form, e.g. 1/15/2024, so the default
    // locale is fixed first.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void backingUpTwiceLeavesOneBackupAndNoTemporaryFile()
    {
        MonitorRig rig;
        rig.log().addRow(rowOn(QDate(2026, 3, 1)));
        DatabaseCommands& commands = rig.app().databaseCommands();
        commands.backupNow();
        rig.log().addRow(rowOn(QDate(2026, 3, 2)));
        commands.backupNow();
        const QString backup = DatabaseBackup::backupPathFor(rig.log().path());
        // Both backups report the same path, and the folder holds just the log and one backup. So
        // the second run replaced the first and left no temporary copy.
        QCOMPARE(rig.prompts.count(QStringLiteral("A Backup has been created as: ") + backup), 2);
        QCOMPARE(logFilesIn(rig.profile.path()),
                 (QStringList{QStringLiteral("Taviro3.mdb"), QStringLiteral("Taviro3.mdbackup")}));
        // The backup has both rows, so it was taken after the second addRow.
        QCOMPARE(datesIn(backup).size(), 2);
    }

    // In the window's program Backup and Repair run on workers: an event posted as the work begins
    // is handled before it ends, the log's commands are refused meanwhile, and the end says what
    // it said before.
    void backupAndRepairLeaveTheCallingThreadFree_data()
    {
        QTest::addColumn<bool>("backup");
        QTest::newRow("backup") << true;
        QTest::newRow("repair") << false;
    }

    void backupAndRepairLeaveTheCallingThreadFree()
    {
        QFETCH(bool, backup);
        const DatabaseCommands::Work work =
            backup ? DatabaseCommands::Work::BackingUp : DatabaseCommands::Work::Checking;
        MonitorRig rig;
        rig.log().addRow(rowOn(QDate(2026, 3, 1)));
        const QString path = rig.log().path();
        DatabaseCommands& commands = rig.app().databaseCommands();
        // Runs the work on worker threads, so the calling thread's event loop stays free while it
        // runs.
        commands.setWorkOnWorkers(true);
        QList<DatabaseCommands::Work> seen;
        bool handledDuringWork = false;
        int refusedDuringWork = 0;
        // Records every work change. On the change that starts work, it queues a call that can run
        // only once the event loop turns. Here the loop turns inside QTRY_COMPARE_WITH_TIMEOUT
        // while the work is still going.
        connect(&commands, &DatabaseCommands::workChanged, this, [&] {
            seen << commands.work();
            if (commands.work() == DatabaseCommands::Work::None) {
                return;
            }
            QMetaObject::invokeMethod(
                this,
                [&] {
                    handledDuringWork = commands.work() == work;
                    // The queued call tries two log commands while busy; each must be refused with
                    // logBusyMessage, giving the count of 2 checked later.
                    commands.openNewDatabase();
                    commands.repair();
                    refusedDuringWork = rig.prompts.count(logBusyMessage());
                },
                Qt::QueuedConnection);
        });
        if (backup) {
            commands.backupNow();
        } else {
            commands.repair();
        }
        // work() is already set when the command returns, and nothing has been said yet.
        QCOMPARE(commands.work(), work);
        QVERIFY(rig.prompts.messages().isEmpty());
        // Spins the event loop for up to a minute until the work ends.
        QTRY_COMPARE_WITH_TIMEOUT(commands.work(), DatabaseCommands::Work::None, 60000);

        QVERIFY(handledDuringWork);
        QCOMPARE(refusedDuringWork, 2);
        QVERIFY(rig.prompts.fileRequests().isEmpty());
        // Exactly two changes: into the work, then back to None.
        QCOMPARE(seen, (QList<DatabaseCommands::Work>{work, DatabaseCommands::Work::None}));
        const QString said =
            backup ? QStringLiteral("A Backup has been created as: ") + DatabaseBackup::backupPathFor(path)
                   : path + QStringLiteral(" was successfully repaired!");
        QCOMPARE(rig.prompts.count(said), 1);
        // Three messages in all: the two busy refusals and the end message.
        QCOMPARE(rig.prompts.messages().size(), 3);
        if (backup) {
            QCOMPARE(datesIn(DatabaseBackup::backupPathFor(path)), QList<QDate>{QDate(2026, 3, 1)});
        }
        // Free again.
        commands.showLocation();
        QCOMPARE(rig.prompts.messages().size(), 4);
    }

    // The repair's check only reads: stopped, it says nothing and leaves the log as it was.
    void aCancelledRepairCheckChangesNothing()
    {
        MonitorRig rig;
        rig.log().addRow(rowOn(QDate(2026, 3, 1)));
        DatabaseCommands& commands = rig.app().databaseCommands();
        commands.setWorkOnWorkers(true);
        commands.repair();
        QCOMPARE(commands.work(), DatabaseCommands::Work::Checking);
        // Cancelling the check returns work to None at once. The short wait lets any late result
        // arrive, and none may produce a message or change the row count.
        commands.cancelWork();
        QCOMPARE(commands.work(), DatabaseCommands::Work::None);
        QTest::qWait(50);
        QVERIFY(rig.prompts.messages().isEmpty());
        QCOMPARE(rig.log().rowCount(), 1);
        // A fresh repair after the cancel still runs to its end and reports success.
        commands.repair();
        QTRY_COMPARE_WITH_TIMEOUT(commands.work(), DatabaseCommands::Work::None, 60000);
        QCOMPARE(rig.prompts.count(rig.log().path() + QStringLiteral(" was successfully repaired!")), 1);
    }

    void restoreAsksBeforeOverwriting_data()
    {
        // Rows: restoring over an existing log of the backup's name asks first and obeys OK or
        // Cancel; a backup with no such log restores without asking.
        QTest::addColumn<bool>("targetExists");
        QTest::addColumn<std::optional<MessageAnswer>>("answer");
        QTest::addColumn<bool>("restored");
        QTest::newRow("over the log, OK") << true << std::optional(MessageAnswer::Ok) << true;
        QTest::newRow("over the log, Cancel") << true << std::optional(MessageAnswer::Cancel) << false;
        QTest::newRow("no log of that name") << false << std::optional<MessageAnswer>() << true;
    }

    void restoreAsksBeforeOverwriting()
    {
        QFETCH(bool, targetExists);
        QFETCH(std::optional<MessageAnswer>, answer);
        QFETCH(bool, restored);
        MonitorRig rig;
        rig.log().addRow(rowOn(QDate(2026, 3, 1)));
        // Backs up with one row, then adds a second to the live log, so a restored log has 1 row
        // and an unrestored one has 2.
        DatabaseBackup::backupDatabase(rig.log());
        rig.log().addRow(rowOn(QDate(2026, 3, 2)));
        QString backup = DatabaseBackup::backupPathFor(rig.log().path());
        if (!targetExists) {
            // Renamed so that its target, Elsewhere.mdb, does not exist.
            const QString other = rig.profile.filePath(QStringLiteral("Elsewhere.mdbackup"));
            QVERIFY(QFile::rename(backup, other));
            backup = other;
        }
        // Drops the last five characters, e.g. Taviro3.mdbackup becomes Taviro3.mdb: the file the
        // restore writes.
        const QString target = backup.chopped(5);
        const QByteArray logBefore = bytesOf(rig.log().path());
        const QByteArray backupBefore = bytesOf(backup);
        if (answer) {
            rig.prompts.queueAnswer(*answer);
        }
        // The queued file answers the restore's file dialog; the message answer, if any, answers
        // the overwrite question.
        rig.prompts.queueFile(backup);
        rig.app().databaseCommands().restoreBackup();

        const QString question = QStringLiteral("To restore this database, an existing Taviro Database of "
                                                "the same name (%1) must be overwritten.")
                                     .arg(target);
        QCOMPARE(rig.prompts.count(question), targetExists ? 1 : 0);
        // The backup file itself is left unchanged in every case.
        QCOMPARE(bytesOf(backup), backupBefore);
        if (!restored) {
            QCOMPARE(bytesOf(rig.log().path()), logBefore);
            QCOMPARE(datesIn(rig.log().path()).size(), 2);
            QCOMPARE(rig.prompts.count(QStringLiteral("has been restored")), 0);
            return;
        }
        // After a restore, the rig's log and the stored database path both point at the target,
        // which holds the backup's single row; no .restoring file is left.
        QCOMPARE(rig.log().path(), target);
        QCOMPARE(OptionsSettings(*rig.settings).databasePath(), target);
        QCOMPARE(rig.log().rowCount(), 1);
        QCOMPARE(rig.prompts.count(
                     QStringLiteral("The Backup has been restored to: %1 (which is now open)").arg(target)),
                 1);
        QVERIFY(
            !logFilesIn(rig.profile.path()).join(QLatin1Char(' ')).contains(QStringLiteral(".restoring")));
    }

    void aChosenFileIsCheckedBeforeAnythingChanges_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("restore");
        QTest::addColumn<QString>("message");
        // Each chosen file is either a six-column TimeLog or a log made with another password,
        // picked through Open or Restore. The two commands give different version messages but the
        // same password message.
        const QString version = DatabaseCommands::earlierVersionMessage();
        const QString backupVersion = DatabaseCommands::earlierBackupVersionMessage();
        const QString wrongKey = QStringLiteral("The database password does not open");
        QTest::newRow("open: six-field TimeLog") << "six fields" << false << version;
        QTest::newRow("open: another key") << "other key" << false << wrongKey;
        QTest::newRow("restore: six-field TimeLog") << "six fields" << true << backupVersion;
        QTest::newRow("restore: another key") << "other key" << true << wrongKey;
    }

    void aChosenFileIsCheckedBeforeAnythingChanges()
    {
        QFETCH(QString, kind);
        QFETCH(bool, restore);
        QFETCH(QString, message);
        MonitorRig rig;
        rig.log().addRow(rowOn(QDate(2026, 3, 1)));
        const QString current = rig.log().path();
        const QString chosen =
            rig.profile.filePath(restore ? QStringLiteral("Other.mdbackup") : QStringLiteral("Other.mdb"));
        if (kind == QLatin1String("six fields")) {
            makeFileOfEarlierVersion(chosen);
        } else {
            UsageLog other;
            // Creating the log under another password is enough; the block's end closes it.
            other.open(chosen, QStringLiteral("another key"));
        }
        // The chosen file's bytes are kept to show the check only read it.
        const QByteArray chosenBefore = bytesOf(chosen);
        rig.prompts.queueFile(chosen);
        if (restore) {
            rig.app().databaseCommands().restoreBackup();
        } else {
            QVERIFY(!rig.app().databaseCommands().openNewDatabase());
        }
        QCOMPARE(rig.prompts.count(message), 1);
        QCOMPARE(rig.log().path(), current);
        QVERIFY(rig.log().isOpen());
        QCOMPARE(bytesOf(chosen), chosenBefore);
        // For a restore, the target Other.mdb must not have been created; for Open this check
        // holds trivially.
        QVERIFY(!QFile::exists(chosen.chopped(5)) || !restore);
    }

    void opensAnotherLogAndRemembersIt()
    {
        MonitorRig rig;
        const QString other = rig.profile.filePath(QStringLiteral("Other.mdb"));
        {
            // The inner scope closes this log before the rig opens the same file.
            UsageLog log;
            log.open(other, Key);
            log.addRow(rowOn(QDate(2025, 1, 1)));
            log.addRow(rowOn(QDate(2025, 1, 2)));
        }
        // historyChanged must fire at least once when another log is opened.
        QSignalSpy history(&rig.app(), &Application::historyChanged);
        rig.prompts.queueFile(other);
        QVERIFY(rig.app().databaseCommands().openNewDatabase());
        QCOMPARE(rig.log().path(), other);
        QCOMPARE(rig.log().rowCount(), 2);
        QCOMPARE(OptionsSettings(*rig.settings).databasePath(), other);
        QVERIFY(history.count() >= 1);
        // The first file request carries the dialog's title, a filter naming Taviro3.mdb and the
        // default suffix.
        const FileRequest request = rig.prompts.fileRequests().constFirst();
        QCOMPARE(request.title, QStringLiteral("Open an Taviro Database"));
        QCOMPARE(request.filters.constFirst(), QStringLiteral("Taviro Database (Taviro3.mdb)"));
        QCOMPARE(request.defaultSuffix, QStringLiteral("mdb"));
        // Cancel changes nothing and shows nothing.
        rig.prompts.clear();
        // With no file queued, both dialogs are cancelled; neither command shows a message or
        // changes the log.
        QVERIFY(!rig.app().databaseCommands().openNewDatabase());
        rig.app().databaseCommands().restoreBackup();
        QVERIFY(rig.prompts.messages().isEmpty());
        QCOMPARE(rig.log().path(), other);
    }

    void opensAndRestoresOnlyOffline()
    {
        MonitorRig rig;
        rig.network.connect(MonitorRig::Account);
        // Connecting the account and ticking once puts the monitor online. There, Open and Restore
        // each refuse with their own message before any file dialog.
        rig.tickAfter();
        QVERIFY(rig.app().monitor().isOnline());
        rig.app().databaseCommands().openNewDatabase();
        rig.app().databaseCommands().restoreBackup();
        QCOMPARE(
            rig.prompts.count(QStringLiteral("A new database cannot be opened during an online session.")),
            1);
        QCOMPARE(rig.prompts.count(QStringLiteral("A database cannot be restored during an online session.")),
                 1);
        QVERIFY(rig.prompts.fileRequests().isEmpty());
    }

    void theSupervisorGuardsAllButLocationAndRepair()
    {
        MonitorRig rig;
        rig.app().supervision().setUsersEnabled(true);
        int asked = 0;
        // With users enabled and a supervisor that always refuses, showLocation and repair still
        // run without asking.
        rig.app().hooks().setSupervisor(std::make_unique<CountingSupervisor>(asked, false));
        DatabaseCommands& commands = rig.app().databaseCommands();
        commands.showLocation();
        commands.repair();
        QCOMPARE(asked, 0);
        QCOMPARE(rig.prompts.count(QStringLiteral("Taviro is currently using the following database:\n\n") +
                                   rig.log().path()),
                 1);
        QCOMPARE(rig.prompts.count(rig.log().path() + QStringLiteral(" was successfully repaired!")), 1);
        rig.prompts.clear();
        commands.openNewDatabase();
        commands.backupNow();
        commands.restoreBackup();
        commands.removeObsoleteRecords();
        // The four other commands each ask once and, refused, do nothing: no message, no text or
        // file request, and no backup file.
        QCOMPARE(asked, 4);
        QVERIFY(rig.prompts.messages().isEmpty());
        QVERIFY(rig.prompts.requests().isEmpty());
        QVERIFY(rig.prompts.fileRequests().isEmpty());
        QVERIFY(!QFile::exists(DatabaseBackup::backupPathFor(rig.log().path())));
    }

    void aLogOnlyReadBesideTheServiceIsNeverChanged()
    {
        // The clock starts at 2024-03-15, so the 2023 row is old enough to be removed with an age
        // of 2 months.
        MonitorRig rig(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        rig.log().addRow(rowOn(QDate(2023, 1, 1)));
        const QString path = rig.log().path();
        // Reopens the rig's log read-only; every command that would change it must then refuse.
        rig.log().openReadOnly(path, Key);
        const QStringList files = logFilesIn(rig.profile.path());
        const QByteArray before = bytesOf(path);
        DatabaseCommands& commands = rig.app().databaseCommands();
        // An answer is queued in case the removal asks for an age.
        rig.prompts.queueText(QStringLiteral("2"));
        commands.removeObsoleteRecords();
        commands.openNewDatabase();
        commands.backupNow();
        commands.restoreBackup();
        commands.repair();
        QVERIFY(!rig.app().missedSessions().mayOpen());
        // The five commands together give six messages asking to stop the service. No file was
        // asked for, the log files are the same and the log's bytes are unchanged.
        QCOMPARE(rig.prompts.count(QStringLiteral("Stop the service to change the usage log.")), 6);
        QVERIFY(rig.prompts.fileRequests().isEmpty());
        QCOMPARE(logFilesIn(rig.profile.path()), files);
        QCOMPARE(bytesOf(path), before);
    }

    void removesRowsUpToTheCutOffIntoAnArchive()
    {
        // Today is 2024-03-15; with an age of 2 months the cut-off is 2024-01-15.
        MonitorRig rig(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        for (const QDate& date : {QDate(2023, 12, 31), QDate(2024, 1, 14), QDate(2024, 1, 15),
                                  QDate(2024, 1, 16), QDate(2024, 3, 1)}) {
            rig.log().addRow(rowOn(date));
        }
        // A second row on the cut-off day, late in the evening, shows that the whole day is
        // archived.
        rig.log().addRow(rowOn(QDate(2024, 1, 15), QTime(23, 0)));
        QSignalSpy history(&rig.app(), &Application::historyChanged);
        rig.prompts.queueText(QStringLiteral("2"));
        rig.app().databaseCommands().removeObsoleteRecords();

        // The archive's name puts the cut-off day, as day_month_two-digit-year, before the log's
        // file name.
        const QString archive = rig.profile.filePath(QStringLiteral("15_01_24 and before - Taviro3.mdb"));
        QCOMPARE(UsageLogArchive::archivePathFor(rig.log().path(), QDate(2024, 1, 15)), archive);
        // Rows on or before 2024-01-15, both rows of that day included, went to the archive; later
        // rows stayed in the log.
        QCOMPARE(datesIn(archive), (QList<QDate>{QDate(2023, 12, 31), QDate(2024, 1, 14), QDate(2024, 1, 15),
                                                 QDate(2024, 1, 15)}));
        QCOMPARE(datesIn(rig.log().path()), (QList<QDate>{QDate(2024, 1, 16), QDate(2024, 3, 1)}));
        QCOMPARE(rig.prompts.requests().constFirst().title, QStringLiteral("Age of Obsolete Records?"));
        QCOMPARE(rig.prompts.requests().constFirst().initialText, QStringLiteral("2"));
        QCOMPARE(rig.prompts.count(QStringLiteral("Obsolete records from 1/15/2024 and before have been "
                                                  "removed and saved in the database: ") +
                                   archive),
                 1);
        // The removal stores today as the last removal and leaves no .partial file.
        QCOMPARE(OptionsSettings(*rig.settings).lastRemoveObs(), QDate(2024, 3, 15));
        QVERIFY(history.count() >= 1);
        QVERIFY(!logFilesIn(rig.profile.path()).join(QLatin1Char(' ')).contains(QStringLiteral(".partial")));
        QCOMPARE(rig.log().row({QDate(2024, 1, 15), QTime(23, 0)}), std::nullopt);
        // The backup follows at once: a repair from it can never bring the archived rows back.
        QCOMPARE(datesIn(DatabaseBackup::backupPathFor(rig.log().path())),
                 (QList<QDate>{QDate(2024, 1, 16), QDate(2024, 3, 1)}));

        // The same removal again is refused and changes nothing.
        const QByteArray archiveBefore = bytesOf(archive);
        rig.prompts.clear();
        // "2 months" gives the same cut-off as before, so the removal is refused and neither the
        // archive nor the log changes.
        rig.prompts.queueText(QStringLiteral("2 months"));
        rig.app().databaseCommands().removeObsoleteRecords();
        QCOMPARE(rig.prompts.count(QStringLiteral("You have already removed obsolete records from 1/15/2024 "
                                                  "and before!  This operation will not continue.")),
                 1);
        QCOMPARE(bytesOf(archive), archiveBefore);
        QCOMPARE(rig.log().rowCount(), 2);
    }

    // Only a whole number of months from 1 up is an age; anything else is refused with a message.
    // A repair that had to rebuild the log says from what, unlike the check of a sound one.
    void aRepairSaysWhatItRestored_data()
    {
        QTest::addColumn<bool>("onWorkers");
        QTest::newRow("calling thread") << false;
        QTest::newRow("workers") << true;
    }

    void aRepairSaysWhatItRestored()
    {
        QFETCH(bool, onWorkers);
        MonitorRig rig;
        DatabaseCommands& commands = rig.app().databaseCommands();
        commands.setWorkOnWorkers(onWorkers);
        // Runs a repair and waits, for up to a minute, until no work is left; on the calling
        // thread the work is already None on return.
        const auto repair = [&commands] {
            commands.repair();
            QTRY_COMPARE_WITH_TIMEOUT(commands.work(), DatabaseCommands::Work::None, 60000);
        };
        QList<SessionRow> rows;
        // 1500 days of rows from 2020-01-01, enough blocks for the damage below to land inside the
        // stored data.
        for (int day = 0; day < 1500; ++day) {
            rows << rowOn(QDate(2020, 1, 1).addDays(day));
        }
        rig.log().addRows(rows);
        // This backup, taken before the damage, is what the second repair rebuilds from.
        QVERIFY(!DatabaseBackup::backupDatabase(rig.log()).isEmpty());
        const QString path = rig.log().path();
        repair();
        QCOMPARE(rig.prompts.count(path + QStringLiteral(" was successfully repaired!")), 1);

        // The log is closed before its file is written to directly.
        rig.log().close();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Treats the file as 1024-byte blocks and overwrites 64 bytes at offset 100 of every tenth
        // block in the middle third. E.g. 300 blocks gives writes in blocks 100, 110 and so on up
        // to 190.
        const qint64 pages = file.size() / 1024;
        for (qint64 page = pages / 3; page < 2 * pages / 3; page += 10) {
            file.seek(page * 1024 + 100);
            file.write(QByteArray(64, 'X'));
        }
        file.close();
        rig.log().open(path, Key);
        rig.prompts.clear();
        repair();
        QCOMPARE(rig.prompts.count(QStringLiteral("successfully repaired")), 0);
        // The damaged log is not reported as repaired but as restored from its backup, with all
        // 1500 rows back.
        QCOMPARE(rig.prompts.count(QStringLiteral("It has been restored from its backup (1500 rows)")), 1);
        QCOMPARE(rig.log().rowCount(), 1500);
    }

    void anAgeThatIsNoWholeNumberOfMonthsChangesNothing_data()
    {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<bool>("refused");
        QTest::newRow("0") << std::optional(QStringLiteral("0")) << true;
        QTest::newRow("half a month") << std::optional(QStringLiteral("0.5")) << true;
        QTest::newRow("one and a half") << std::optional(QStringLiteral("1.5")) << true;
        QTest::newRow("negative") << std::optional(QStringLiteral("-1")) << true;
        // 1e400 lies beyond the range of a double. An empty answer and Cancel are not refused:
        // they end without a message.
        QTest::newRow("beyond any log") << std::optional(QStringLiteral("1e400")) << true;
        QTest::newRow("letters") << std::optional(QStringLiteral("two")) << true;
        QTest::newRow("empty") << std::optional(QString()) << false;
        QTest::newRow("Cancel") << std::optional<QString>() << false;
    }

    void anAgeThatIsNoWholeNumberOfMonthsChangesNothing()
    {
        QFETCH(std::optional<QString>, answer);
        QFETCH(bool, refused);
        // One row is old enough for any age and one is from yesterday, so any accepted age would
        // change something.
        MonitorRig rig(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        rig.log().addRow(rowOn(QDate(2023, 1, 1)));
        rig.log().addRow(rowOn(QDate(2024, 3, 14)));
        const QString before =
            rig.settings->readSetting(QStringLiteral("Options"), QStringLiteral("LastRemoveObs"));
        const QStringList files = logFilesIn(rig.profile.path());
        rig.prompts.queueText(answer);
        rig.app().databaseCommands().removeObsoleteRecords();
        QCOMPARE(rig.settings->readSetting(QStringLiteral("Options"), QStringLiteral("LastRemoveObs")),
                 before);
        QCOMPARE(logFilesIn(rig.profile.path()), files);
        QCOMPARE(rig.log().rowCount(), 2);
        // When refused, exactly one message appears, the whole-number refusal; otherwise none
        // does.
        QCOMPARE(rig.prompts.messages().size(), qsizetype(refused));
        QCOMPARE(rig.prompts.count(QStringLiteral("whole number of months")), qsizetype(refused));
    }

    void cutOffDays_data()
    {
        // cutOffDay subtracts whole months from today. A fraction such as 2.9 counts as 2. A month
        // end clamps to the shorter month's last day: 2024-03-31 minus 1 gives 2024-02-29. A value
        // of -1 moves a month forward.
        QTest::addColumn<QDate>("today");
        QTest::addColumn<double>("months");
        QTest::addColumn<QDate>("cutOff");
        QTest::newRow("two months") << QDate(2024, 3, 15) << 2.0 << QDate(2024, 1, 15);
        QTest::newRow("to a shorter month") << QDate(2024, 3, 31) << 1.0 << QDate(2024, 2, 29);
        QTest::newRow("a fraction counts as none") << QDate(2024, 3, 15) << 2.9 << QDate(2024, 1, 15);
        QTest::newRow("negative: in the future") << QDate(2024, 3, 15) << -1.0 << QDate(2024, 4, 15);
    }

    void cutOffDays()
    {
        QFETCH(QDate, today);
        QFETCH(double, months);
        QFETCH(QDate, cutOff);
        QCOMPARE(ObsoleteRecords::cutOffDay(today, months), cutOff);
    }

    void aLogOfAnEarlierVersionAtStartOffersAnotherOrANewLog_data()
    {
        QTest::addColumn<bool>("chooseAnother");
        QTest::newRow("another log chosen") << true;
        QTest::newRow("a new, empty log") << false;
    }

    void aLogOfAnEarlierVersionAtStartOffersAnotherOrANewLog()
    {
        QFETCH(bool, chooseAnother);
        MonitorRig rig;
        const QString path = rig.app().startup().databasePath();
        // Exits the first application so that its log and backup can be removed and an
        // earlier-version file put at the same path.
        rig.app().exit(ExitReason::ByCode);
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::remove(DatabaseBackup::backupPathFor(path)));
        makeFileOfEarlierVersion(path);
        const QByteArray before = bytesOf(path);
        const QString other = rig.profile.filePath(QStringLiteral("Other.mdb"));
        {
            UsageLog log;
            log.open(other, Key);
            log.addRow(rowOn(QDate(2025, 1, 1)));
        }
        rig.prompts.clear();
        if (chooseAnother) {
            rig.prompts.queueFile(other);
        } else {
            // Cancelling the file dialog and then answering Yes asks for a new, empty log instead.
            rig.prompts.queueFile(std::nullopt);
            rig.prompts.queueAnswer(MessageAnswer::Yes);
        }

        // A second Application on the same settings starts, shows the earlier-version message once
        // and asks for one file.
        Application again(*rig.settings, rig.clock, rig.prompts, &rig.systemDate);
        QCOMPARE(again.start(), StartupSequence::Result::Started);
        QCOMPARE(rig.prompts.count(StartupSequence::earlierVersionMessage()), 1);
        QCOMPARE(rig.prompts.fileRequests().size(), 1);
        // Declining to choose another log opens a new log named Taviro3-2.mdb beside the old one.
        const QString expected =
            chooseAnother ? other : rig.profile.filePath(QStringLiteral("Taviro3-2.mdb"));
        QVERIFY(again.usageLog().isOpen());
        QCOMPARE(again.usageLog().path(), expected);
        QCOMPARE(again.usageLog().rowCount(), chooseAnother ? 1 : 0);
        QCOMPARE(again.startup().databasePath(), expected);
        // The opened path becomes both the startup path and the stored database path, and
        // recording goes ahead.
        QCOMPARE(OptionsSettings(*rig.settings).databasePath(), expected);
        QVERIFY(again.notRecordingReason().isEmpty());
        again.exit(ExitReason::ByCode);
        // The earlier-version file is never changed.
        QCOMPARE(bytesOf(path), before);
    }

    void remindsOnceInALaterMonthAndNeverOnTheFirstRun()
    {
        // On the first run, on 2024-01-31, the reminder says nothing and only stores today.
        MonitorRig rig(QDateTime(QDate(2024, 1, 31), QTime(10, 0)));
        DatabaseCommands& commands = rig.app().databaseCommands();
        commands.remindObsoleteRecords();
        QVERIFY(rig.prompts.messages().isEmpty());
        QCOMPARE(OptionsSettings(*rig.settings).lastRemoveObs(), QDate(2024, 1, 31));
        commands.remindObsoleteRecords();
        QVERIFY(rig.prompts.messages().isEmpty());

        // The next day falls in a later month, so one reminder appears. Even Cancel stores the
        // date, so a second call that month stays silent.
        rig.clock.setNow(QDateTime(QDate(2024, 2, 1), QTime(9, 0)));
        rig.prompts.queueAnswer(MessageAnswer::Cancel);
        commands.remindObsoleteRecords();
        QCOMPARE(rig.prompts.count(
                     QStringLiteral("Would you like to remove obsolete records now? (Highly Recommended)")),
                 1);
        QVERIFY(rig.prompts.requests().isEmpty());
        QCOMPARE(OptionsSettings(*rig.settings).lastRemoveObs(), QDate(2024, 2, 1));
        commands.remindObsoleteRecords();
        QCOMPARE(rig.prompts.messages().size(), 1);

        // Read back under another locale: still this month.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        commands.remindObsoleteRecords();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(rig.prompts.messages().size(), 1);

        // OK goes on to the removal's question.
        rig.clock.setNow(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
        rig.prompts.queueAnswer(MessageAnswer::Ok);
        rig.prompts.queueText(std::nullopt);
        commands.remindObsoleteRecords();
        QCOMPARE(rig.prompts.requests().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDatabaseCommands)
#include "tst_databasecommands.moc"
