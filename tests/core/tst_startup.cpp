#include "MonitorRig.h"
#include "app/SingleInstance.h"
#include "app/StartupSequence.h"
#include "base/ScrambleText.h"
#include "storage/ProfileFolder.h"
#include "storage/SqliteConnection.h"
#include "storage/settings/OptionsSettings.h"
#include "storage/settings/UsersSettings.h"
#include "users/UserStore.h"

#include <QFile>
#include <QTest>

using namespace taviro;

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void keepsOneCopyRunning()
    {
        MonitorRig rig;
        QVERIFY(QFile::exists(SingleInstance::defaultLockPath()));
        Application second(*rig.settings, rig.clock, rig.prompts, &rig.systemDate);
        QCOMPARE(second.start(), StartupSequence::Result::AlreadyRunning);
        QCOMPARE(rig.prompts.count(SingleInstance::alreadyRunningMessage()), 1);
        QVERIFY(!second.usageLog().isOpen());
        QVERIFY(rig.log().isOpen());
    }

    void letsTheReplacingCopyThroughOnce()
    {
        TempProfile profile;
        SettingsStore settings(profile.filePath(QStringLiteral("settings.db")));
        OptionsSettings options(settings);
        SingleInstance running(settings, SingleInstance::defaultLockPath(), 0);
        QVERIFY(running.claim());

        SingleInstance replacing(settings, SingleInstance::defaultLockPath(), 100);
        options.setForceQuit(true);
        QVERIFY(replacing.claim());
        QVERIFY(!options.forceQuit());
        SingleInstance third(settings, SingleInstance::defaultLockPath(), 100);
        QVERIFY(!third.claim());

        // Once the running copy has gone, a new one takes the lock.
        running.release();
        QVERIFY(third.claim());
        QVERIFY(third.holdsLock());
    }

    void choosesTheLogFromTheSetting()
    {
        {
            MonitorRig rig;
            const QString elsewhere = rig.profile.filePath(QStringLiteral("Other.mdb"));
            QCOMPARE(rig.app().startup().databasePath(),
                     ProfileFolder::filePath(QStringLiteral("Taviro3.mdb")));
            QVERIFY(QFile::exists(rig.app().startup().databasePath()));
            QVERIFY(rig.log().isOpen());
            QCOMPARE(rig.prompts.messages().size(), 0);

            // A setting naming a file that is gone falls back to the default and keeps its text.
            OptionsSettings(*rig.settings).setDatabasePath(elsewhere);
            rig.startProgram();
            QCOMPARE(rig.app().startup().databasePath(),
                     ProfileFolder::filePath(QStringLiteral("Taviro3.mdb")));
            QCOMPARE(OptionsSettings(*rig.settings).databasePath(), elsewhere);

            QVERIFY(QFile::copy(rig.app().startup().databasePath(), elsewhere));
            rig.startProgram();
            QCOMPARE(rig.app().startup().databasePath(), elsewhere);
        }
    }

    // Each way a log can be unusable at start-up is told apart, and only damage touches it.
    void tellsDamageFromAWrongKeyAndAnEarlierVersion_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("withBackup");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("said");
        QTest::newRow("unreadable, with a backup")
            << QByteArray(4096, '\x01') << true << true << QStringLiteral("restored from its backup");
        QTest::newRow("empty, with a backup")
            << QByteArray() << true << true << QStringLiteral("the file is empty");
        QTest::newRow("unreadable, no backup")
            << QByteArray(4096, '\x01') << false << false << QStringLiteral("password does not match");
        QTest::newRow("plain SQLite") << QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\0') << true
                                      << false << QStringLiteral("unencrypted SQLite");
    }

    void tellsDamageFromAWrongKeyAndAnEarlierVersion()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, withBackup);
        QFETCH(bool, opened);
        QFETCH(QString, said);
        MonitorRig rig;
        const QString path = rig.app().startup().databasePath();
        rig.app().exit(ExitReason::ByCode);
        if (!withBackup) {
            QVERIFY(QFile::remove(path + QStringLiteral("ackup")));
        }
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(contents);
        }
        rig.prompts.clear();

        Application again(*rig.settings, rig.clock, rig.prompts, &rig.systemDate);
        QCOMPARE(again.start(), StartupSequence::Result::Started);
        QCOMPARE(again.usageLog().isOpen(), opened);
        const QString told =
            rig.prompts.messages().isEmpty() ? QString() : rig.prompts.messages().constFirst().text;
        const QString both = told + QLatin1Char(' ') + again.notRecordingReason();
        QVERIFY2(both.contains(said), qPrintable(both));
        QCOMPARE(again.notRecordingReason().isEmpty(), opened);
        if (!opened) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), contents);
        }
        again.exit(ExitReason::ByCode);
    }

    void leavesALogOfAnEarlierVersionAlone()
    {
        MonitorRig rig;
        const QString path = rig.app().startup().databasePath();
        rig.app().exit(ExitReason::ByCode);
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::remove(path + QStringLiteral("ackup")));
        {
            SqliteConnection older;
            QVERIFY(
                older.open(path, SqliteConnection::OpenMode::ReadWriteCreate, QStringLiteral("Rb8Vq-Ge")));
            QVERIFY(older.exec(QStringLiteral("CREATE TABLE TimeLog (a, b, c, d, e, f)")));
        }
        const QByteArray before = [&path] {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        }();
        rig.prompts.clear();

        Application again(*rig.settings, rig.clock, rig.prompts, &rig.systemDate);
        int chooserRuns = 0;
        again.startup().setOpenNewDatabase([&chooserRuns] { ++chooserRuns; });
        QCOMPARE(again.start(), StartupSequence::Result::Started);
        QCOMPARE(rig.prompts.count(StartupSequence::earlierVersionMessage()), 1);
        QCOMPARE(chooserRuns, 1);
        QVERIFY(!again.usageLog().isOpen());
        QVERIFY(again.notRecordingReason().contains(QStringLiteral("earlier version")));
        again.exit(ExitReason::ByCode);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    void readsWhetherUsersMustIdentifyThemselves()
    {
        MonitorRig rig;
        QVERIFY(!rig.app().supervision().usersEnabled());
        // The value in the old place, or under its name in clear, is not the one the program keeps.
        rig.settings->writeSetting(QStringLiteral("Options"), QStringLiteral("DefineUsers"),
                                   QStringLiteral("1"));
        rig.settings->writeSetting(QStringLiteral("Users"), QStringLiteral("defineusers"),
                                   QStringLiteral("1"));
        rig.startProgram();
        QVERIFY(!rig.app().supervision().usersEnabled());
        rig.settings->writeSetting(QStringLiteral("Users"),
                                   ScrambleText::encode(QStringLiteral("defineusers")), QStringLiteral("1"));
        // Identification holds only together with a supervisor password.
        UserStore(*rig.settings).saveUserPassword(UserStore::Supervisor, QStringLiteral("boss"));
        rig.startProgram();
        QVERIFY(rig.app().supervision().usersEnabled());
        QCOMPARE(rig.app().supervision().currentUser(), Supervision::World);
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
