#include "TempProfile.h"
#include "storage/usagelog/DatabaseBackup.h"
#include "storage/usagelog/UsageLog.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace taviro;

namespace {
const QString Key = QStringLiteral("Rb8Vq-Ge");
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
        QCOMPARE(DatabaseBackup::backupPathFor(QStringLiteral("/p/Taviro3.mdb")),
                 QStringLiteral("/p/Taviro3.mdbackup"));
        QCOMPARE(DatabaseBackup::temporaryPathFor(QStringLiteral("/p/Taviro3.mdb")),
                 QStringLiteral("/p/Taviro3.tmp"));
    }

    void replacesTheBackupWithANewCopy()
    {
        TempProfile profile;
        UsageLog log;
        log.open(profile.filePath(QStringLiteral("Taviro3.mdb")), Key);
        log.addRow(First);
        const QString backupPath = DatabaseBackup::backupDatabase(log);
        QCOMPARE(backupPath, profile.filePath(QStringLiteral("Taviro3.mdbackup")));
        log.addRow(Second);
        QCOMPARE(DatabaseBackup::backupDatabase(log), backupPath);

        QCOMPARE(QDir(profile.path()).entryList(QDir::Files),
                 (QStringList{QStringLiteral("Taviro3.mdb"), QStringLiteral("Taviro3.mdbackup")}));
        UsageLog backup;
        backup.open(backupPath, Key);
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
        // Something in the way of the new copy.
        QVERIFY(QDir(profile.path()).mkpath(QStringLiteral("Taviro3.tmp/busy")));
        QVERIFY_THROWS_EXCEPTION(std::exception, DatabaseBackup::backupDatabase(log));
        UsageLog backup;
        backup.open(backupPath, Key);
        QCOMPARE(backup.rowCount(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDatabaseBackup)
#include "tst_databasebackup.moc"
