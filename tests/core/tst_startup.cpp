#include "CachedUsageLog.h"
#include "MonitorRig.h"
#include "app/SingleInstance.h"
#include "app/StartupSequence.h"
#include "base/ScrambleText.h"
#include "maintenance/MaintenanceParts.h"
#include "session/CrashRecovery.h"
#include "session/SessionMirror.h"
#include "storage/ProfileFolder.h"
#include "storage/SqliteConnection.h"
#include "storage/settings/OptionsSettings.h"
#include "storage/settings/UsersSettings.h"
#include "storage/usagelog/DatabaseBackup.h"
#include "users/UserStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

using namespace taviro;

Q_DECLARE_METATYPE(QList<taviro::Application::LogWork>)

class TestStartup : public QObject
{
    Q_OBJECT

    static bool putPastSessions(const QString& path, int count)
    {
        QFile::remove(path);
        return QFile::copy(cachedPastSessions(count), path) &&
               QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }

    static QByteArray digestOf(const QString& path)
    {
        QFile file(path);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        return file.open(QIODevice::ReadOnly) && hash.addData(&file) ? hash.result() : QByteArray();
    }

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

    // A large log that the last run left open is read whole on a worker: start-up returns before
    // the check has ended, and until it has, the log is neither opened nor written nor recorded
    // into. Then a sound log opens and records; a damaged one is mended from its backup as before.
    void checksALargeLogLeftOpenOnAWorker_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<bool>("interrupted");
        using Work = QList<Application::LogWork>;
        QTest::addColumn<Work>("steps");
        const auto C = Application::LogWork::Checking;
        const auto R = Application::LogWork::Repairing;
        const auto B = Application::LogWork::BackingUp;
        QTest::newRow("sound") << false << false << Work{C};
        QTest::newRow("a page in the middle damaged") << true << false << Work{C, R};
        QTest::newRow("damaged, a session cut short") << true << true << Work{C, R, B};
    }

    // The check, the rescue of a damaged log and the backup after an interrupted session is
    // entered each run while the window's thread goes on: an event posted as each begins is
    // handled before it ends. The monitor waits and the log's commands are refused meanwhile.
    void checksALargeLogLeftOpenOnAWorker()
    {
        QFETCH(bool, damaged);
        QFETCH(bool, interrupted);
        QFETCH(QList<Application::LogWork>, steps);
        constexpr int Rows = 300'000;
        MonitorRig rig;
        const QString path = rig.app().startup().databasePath();
        rig.app().exit(ExitReason::ByCode);
        QVERIFY(putPastSessions(path, Rows));
        QVERIFY(QFileInfo(path).size() > StartupSequence::CheckLaterFromBytes);
        const QString backup = DatabaseBackup::backupPathFor(path);
        QFile::remove(backup);
        QVERIFY(QFile::copy(path, backup));
        const QByteArray backupBefore = digestOf(backup);
        if (damaged) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek(file.size() / 2 / 4096 * 4096));
            file.write(QByteArray(4096, '\x01'));
        }
        const QDateTime cutShort(rig.clock.now().date().addDays(-1), QTime(23, 0, 0));
        if (interrupted) {
            SessionMirror mirror(*rig.settings);
            mirror.markStarted(cutShort, MonitorRig::Account, Supervision::World);
            mirror.update(0.01, 3.0, QTime(23, 0, 36), Supervision::World);
            mirror.sync();
        }
        // The last run ended without closing the log.
        OptionsSettings(*rig.settings).setUsageLogClosed(QString());
        const QByteArray before = digestOf(path);
        rig.network.connect(MonitorRig::Account, 1000, 100);
        rig.prompts.clear();

        Application again(*rig.settings, rig.clock, rig.prompts, &rig.systemDate);
        again.setCheckLargeLogsLater(true);
        QList<Application::LogWork> begun;
        QList<Application::LogWork> handledDuring;
        bool monitorRanMeanwhile = false;
        int refused = 0;
        connect(&again, &Application::logCheckChanged, &again, [&] {
            const Application::LogWork work = again.logWork();
            if (work == Application::LogWork::None) {
                return;
            }
            begun << work;
            QTimer::singleShot(0, &again, [&, work] {
                if (again.logWork() != work) {
                    return;
                }
                handledDuring << work;
                monitorRanMeanwhile = monitorRanMeanwhile || again.monitor().isActive();
                const qsizetype said = rig.prompts.count(logBusyMessage());
                again.databaseCommands().backupNow();
                again.databaseCommands().restoreBackup();
                again.databaseCommands().removeObsoleteRecords();
                QVERIFY(!again.missedSessions().mayOpen());
                refused += int(rig.prompts.count(logBusyMessage()) - said);
            });
        });
        QCOMPARE(again.start(), StartupSequence::Result::Started);
        again.startMonitoring();
        QVERIFY(again.isCheckingLog());
        QVERIFY(!again.usageLog().isOpen());
        QVERIFY(!again.monitor().isActive());
        QVERIFY(again.notRecordingReason().isEmpty());
        QCOMPARE(digestOf(path), before);

        QTRY_VERIFY_WITH_TIMEOUT(!again.isCheckingLog(), 600'000);
        QCOMPARE(begun, steps);
        QCOMPARE(handledDuring, steps);
        QVERIFY(!monitorRanMeanwhile);
        QCOMPARE(refused, 4 * steps.size());
        QVERIFY2(again.usageLog().isOpen(), qPrintable(again.notRecordingReason()));
        // Recording starts as the work ends: on a loaded machine the monitor's first tick may have
        // come already and begun the session of the line that came up meanwhile.
        QVERIFY(again.monitor().isActive());
        again.monitor().stop();
        const int begunAlready = again.monitor().isOnline() ? 1 : 0;
        QCOMPARE(again.usageLog().rowCount(), Rows + (interrupted ? 1 : 0) + begunAlready);
        QCOMPARE(rig.prompts.count(QStringLiteral("restored from its backup")), damaged ? 1 : 0);
        QCOMPARE(QDir(QFileInfo(path).path()).entryList({QStringLiteral("*.damaged-*")}).size(),
                 damaged ? 1 : 0);
        QCOMPARE(rig.prompts.count(CrashRecovery::enteredMessage()), interrupted ? 1 : 0);
        if (interrupted) {
            // The backup now holds the session that was entered.
            QVERIFY(digestOf(backup) != backupBefore);
            UsageLog copy;
            copy.open(backup, OptionsSettings(*rig.settings).databasePassword());
            QVERIFY(copy.row({cutShort.date(), cutShort.time()}));
        } else {
            QCOMPARE(digestOf(backup), backupBefore);
        }
        // The line that came up meanwhile is recorded, as one session.
        rig.clock.advanceSeconds(1);
        again.monitor().tick();
        QVERIFY(again.monitor().isOnline());
        QCOMPARE(again.usageLog().rowCount(), Rows + (interrupted ? 1 : 0) + 1);
        // The log's commands work again.
        again.databaseCommands().backupNow();
        QCOMPARE(rig.prompts.count(QStringLiteral("A Backup has been created as")), 1);
        QCOMPARE(rig.prompts.count(logBusyMessage()), refused);
        again.exit(ExitReason::ByCode);
    }

    // Ended while the check runs: it stops, and the log is left to the next start to check.
    void anExitDuringTheCheckLeavesTheLogUnchecked()
    {
        MonitorRig rig;
        const QString path = rig.app().startup().databasePath();
        rig.app().exit(ExitReason::ByCode);
        QVERIFY(putPastSessions(path, 300'000));
        OptionsSettings(*rig.settings).setUsageLogClosed(QString());
        const QByteArray before = digestOf(path);

        auto again = std::make_unique<Application>(*rig.settings, rig.clock, rig.prompts, &rig.systemDate);
        again->setCheckLargeLogsLater(true);
        QCOMPARE(again->start(), StartupSequence::Result::Started);
        QVERIFY(again->isCheckingLog());
        QCOMPARE(again->exit(ExitReason::ByCode), ExitDecision::End);
        QVERIFY(!again->isCheckingLog());
        again.reset();
        QCOMPARE(digestOf(path), before);
        QVERIFY(OptionsSettings(*rig.settings).usageLogClosed().isEmpty());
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
