/*
 * Tests DatabaseBackup against a real UsageLog in a throwaway profile folder. The backup's name
 * comes from the log's path, and a second backup replaces the first with the log's current rows. A
 * failed replacement throws and leaves no new file behind. Backing up touches no unrelated file
 * and writes nothing for a closed log. Each test opens a log with the shared password, adds rows
 * and calls backupDatabase, then checks the folder's files and the backup's contents.
 */
#include "TempProfile.h"
#include "storage/usagelog/DatabaseBackup.h"
#include "storage/usagelog/UsageLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace taviro;

namespace {
// Password given to every UsageLog::open in this file.
const QString Key = QStringLiteral("Rb8Vq-Ge");
// Two rows that differ only in their date, so each has its own key in the log.
const SessionRow First{QDate(2026, 3, 1),          QTime(9, 0, 0),         1.0, 2.0, QTime(10, 0, 0),
                       QStringLiteral("Home ISP"), QStringLiteral("World")};
const SessionRow Second{QDate(2026, 3, 2),          QTime(9, 0, 0),         1.0, 2.0, QTime(10, 0, 0),
                        QStringLiteral("Home ISP"), QStringLiteral("World")};
} // namespace

class TestDatabaseBackup : public QObject
{
    Q_OBJECT

private slots:
    void namesTheFilesFromTheLogsPath()
    {
        // The backup sits beside the log; e.g. /p/Taviro3.mdb gives /p/Taviro3.mdbackup.
        QCOMPARE(DatabaseBackup::backupPathFor(QStringLiteral("/p/Taviro3.mdb")),
                 QStringLiteral("/p/Taviro3.mdbackup"));
    }

    void replacesTheBackupWithANewCopy()
    {
        TempProfile profile;
        UsageLog log;
        log.open(profile.filePath(QStringLiteral("Taviro3.mdb")), Key);
        log.addRow(First);
        // backupDatabase returns the path it wrote; the second call returns the same path, so it
        // replaced the first copy.
        const QString backupPath = DatabaseBackup::backupDatabase(log);
        QCOMPARE(backupPath, profile.filePath(QStringLiteral("Taviro3.mdbackup")));
        log.addRow(Second);
        QCOMPARE(DatabaseBackup::backupDatabase(log), backupPath);

        // The open log keeps its write-ahead log and its index beside it; nothing else is left.
        QStringList files = QDir(profile.path()).entryList(QDir::Files);
        files.removeAll(QStringLiteral("Taviro3.mdb-wal"));
        files.removeAll(QStringLiteral("Taviro3.mdb-shm"));
        QCOMPARE(files, (QStringList{QStringLiteral("Taviro3.mdb"), QStringLiteral("Taviro3.mdbackup")}));
        UsageLog backup;
        backup.open(backupPath, Key);
        // The backup holds both rows, so it reflects the log as it was at the second call.
        QCOMPARE(backup.rowCount(), 2);
        QCOMPARE(backup.row(Second.key()), Second);
    }

    void keepsTheOldBackupWhenANewOneFails()
    {
        TempProfile profile;
        UsageLog log;
        log.open(profile.filePath(QStringLiteral("Taviro3.mdb")), Key);
        log.addRow(First);
        const QString backupPath = DatabaseBackup::backupDatabase(log);
        log.addRow(Second);
        // Something in the way of the new copy's move.
        QVERIFY(QFile::rename(backupPath, profile.filePath(QStringLiteral("Taviro3.old"))));
        QVERIFY(QDir(profile.path()).mkpath(QStringLiteral("Taviro3.mdbackup/busy")));
        // The failed backup throws and the directory stays. The folder's files are then just the
        // log and the moved backup, so the new copy did not survive.
        QVERIFY_THROWS_EXCEPTION(std::exception, DatabaseBackup::backupDatabase(log));
        QVERIFY(QFileInfo::exists(profile.filePath(QStringLiteral("Taviro3.mdbackup/busy"))));
        QCOMPARE(QDir(profile.path()).entryList(QDir::Files),
                 (QStringList{QStringLiteral("Taviro3.mdb"), QStringLiteral("Taviro3.old")}));
    }

    // Files that the names of earlier temporary copies would have hit, and a closed log.
    void touchesNoFileOfAnyoneElse()
    {
        TempProfile profile;
        const QStringList others{QStringLiteral("Taviro3.tmp"), QStringLiteral("Taviro3.mdbackup.new"),
                                 QStringLiteral("tmp")};
        for (const QString& name : others) {
            QFile file(profile.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("mine");
        }
        UsageLog log;
        // A log that is not open gives an empty path and writes nothing.
        QVERIFY(DatabaseBackup::backupDatabase(log).isEmpty());
        log.open(profile.filePath(QStringLiteral("Taviro3.mdb")), Key);
        log.addRow(First);
        QVERIFY(!DatabaseBackup::backupDatabase(log).isEmpty());
        for (const QString& name : others) {
            QFile file(profile.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("mine"));
        }
        // The three files keep their bytes, and the folder gained only the log and its backup.
        QCOMPARE(QDir(profile.path()).entryList(QDir::Files).size(), others.size() + 2);
    }
};

QTEST_GUILESS_MAIN(TestDatabaseBackup)
#include "tst_databasebackup.moc"
