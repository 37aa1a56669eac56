#include "MonitorRig.h"
#include "storage/settings/UsersSettings.h"
#include "app/SingleInstance.h"
#include "app/StartupSequence.h"
#include "storage/ProfileFolder.h"
#include "storage/settings/OptionsSettings.h"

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

    void goesOnPastAnUnreadableLog()
    {
        MonitorRig rig;
        const QString path = rig.app().startup().databasePath();
        rig.log().close();
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QByteArray(4096, '\x01'));
        }
        rig.app().exit(ExitReason::ByCode);
        rig.prompts.clear();

        Application again(*rig.settings, rig.clock, rig.prompts, &rig.systemDate);
        int chooserRuns = 0;
        again.startup().setOpenNewDatabase([&chooserRuns] { ++chooserRuns; });
        QCOMPARE(again.start(), StartupSequence::Result::Started);
        QCOMPARE(rig.prompts.count(StartupSequence::earlierVersionMessage()), 1);
        QCOMPARE(chooserRuns, 1);
        QVERIFY(rig.prompts.errorReports() >= 1);
        QVERIFY(rig.prompts.messages().constFirst().text.endsWith(StartupSequence::startupErrorMessage()));
        QVERIFY(QFile::exists(path));
        again.exit(ExitReason::ByCode);
    }

    void readsWhetherUsersMustIdentifyThemselves()
    {
        MonitorRig rig;
        QVERIFY(!rig.app().supervision().usersEnabled());
        // Kept in the user store under its scrambled name.
        UsersSettings(*rig.settings).setIdentificationRequired(true);
        rig.startProgram();
        QVERIFY(rig.app().supervision().usersEnabled());
        QCOMPARE(rig.app().supervision().currentUser(), Supervision::World);
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
