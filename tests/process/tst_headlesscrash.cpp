#include "HeadlessProgram.h"
#include "SimulatedNetwork.h"
#include "TempProfile.h"
#include "app/SingleInstance.h"
#include "session/CrashRecovery.h"
#include "session/SessionMirror.h"
#include "storage/SettingsStore.h"
#include "storage/usagelog/DatabaseBackup.h"
#include "storage/usagelog/UsageLog.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTest>

#include <csignal>
#include <functional>

using namespace taviro;

namespace {

constexpr quint64 Megabyte = 1048576;
const QString Account = QStringLiteral("Home ISP");
const QString Key = QStringLiteral("Rb8Vq-Ge");

// A profile folder with a simulated connection that is up, and the program's files in it.
struct Profile
{
    TempProfile folder;
    SimulatedNetwork network{folder.filePath(QStringLiteral("simulation.json")), {Account}};
    SettingsStore settings{folder.filePath(QStringLiteral("settings.db"))};

    QString logPath() const { return folder.filePath(QStringLiteral("Taviro3.mdb")); }
    HeadlessProgram program() const
    {
        return HeadlessProgram(QStringLiteral(TAVIRO_BINARY), folder.path(), network.path());
    }

    // The running segment as the program mirrors it, once `done` holds for it.
    std::optional<SessionRow> mirroredWhen(const std::function<bool(const SessionRow&)>& done)
    {
        std::optional<SessionRow> mirrored;
        const auto reached = [&] {
            mirrored = SessionMirror(settings).interruptedSession();
            return mirrored && done(*mirrored);
        };
        const QDeadlineTimer deadline(20'000);
        while (!reached() && !deadline.hasExpired()) {
            QTest::qWait(100);
        }
        return reached() ? mirrored : std::nullopt;
    }

    std::optional<SessionRow> mirroredAfter(int seconds)
    {
        return mirroredWhen([seconds](const SessionRow& row) {
            return row.TotalSessionTime.value_or(0) * 3600 >= seconds - 0.01;
        });
    }

    std::optional<SessionRow> storedRow(const SessionKey& key) const
    {
        UsageLog log;
        log.open(logPath(), Key);
        return log.row(key);
    }
};

} // namespace

class TestHeadlessCrash : public QObject
{
    Q_OBJECT

private slots:
    void entersAKilledSessionOnceAndLosesNoRow()
    {
        Profile profile;
        profile.network.connect(Account, Megabyte, 0);
        HeadlessProgram first = profile.program();
        QVERIFY(first.start());
        QVERIFY(profile.mirroredAfter(1));
        // Stored while the session runs, after the last backup.
        const SessionRow missed{QDate(2026, 1, 2), QTime(8, 0, 0),         2.0, 10.0, QTime(10, 0, 0),
                                Account,           QStringLiteral("World")};
        {
            UsageLog log;
            log.open(profile.logPath(), Key);
            log.addRow(missed);
        }
        profile.network.setCounters(3 * Megabyte, 0);
        const std::optional<SessionRow> mirrored = profile.mirroredWhen(
            [](const SessionRow& row) { return row.TotalSessionData.value_or(0) >= 2.0; });
        QVERIFY(mirrored);
        const std::optional<SessionRow> beforeKill = profile.storedRow(mirrored->key());
        QVERIFY(beforeKill && beforeKill->TotalSessionTime);
        first.kill();
        profile.network.disconnect();

        HeadlessProgram second = profile.program();
        QVERIFY(second.start());
        QVERIFY2(second.waitForOutput(CrashRecovery::enteredMessage()), qPrintable(second.output()));
        QCOMPARE(second.endWith(SIGTERM), 0);
        QCOMPARE(second.output().count(QStringLiteral("terminated unexpectedly")), 1);

        const std::optional<SessionRow> recovered = profile.storedRow(mirrored->key());
        QVERIFY(recovered && recovered->TimeLogOff);
        QVERIFY(*recovered->TotalSessionTime >= *beforeKill->TotalSessionTime);
        QCOMPARE(recovered->TotalSessionData, 2.0);
        QCOMPARE(profile.storedRow(missed.key()), missed);
        QVERIFY(!SessionMirror(profile.settings).isMarked());

        HeadlessProgram third = profile.program();
        QVERIFY(third.start());
        QTest::qWait(1500);
        QCOMPARE(third.endWith(SIGTERM), 0);
        QVERIFY2(!third.output().contains(QStringLiteral("terminated unexpectedly")),
                 qPrintable(third.output()));
        QCOMPARE(profile.storedRow(missed.key()), missed);
        QCOMPARE(profile.storedRow(mirrored->key()), recovered);
    }

    void endsCleanlyOnSigterm()
    {
        Profile profile;
        profile.network.connect(Account, 0, 0);
        HeadlessProgram program = profile.program();
        QVERIFY(program.start());
        profile.network.setCounters(Megabyte, 0);
        const std::optional<SessionRow> mirrored = profile.mirroredAfter(2);
        QVERIFY(mirrored);
        QCOMPARE(program.endWith(SIGTERM), 0);

        const std::optional<SessionRow> row = profile.storedRow(mirrored->key());
        QVERIFY(row && row->TimeLogOff);
        QVERIFY(*row->TotalSessionTime >= *mirrored->TotalSessionTime);
        QVERIFY(!SessionMirror(profile.settings).isMarked());
        UsageLog backup;
        backup.open(DatabaseBackup::backupPathFor(profile.logPath()), Key);
        QCOMPARE(backup.row(mirrored->key()), row);
        QVERIFY(!QFile::exists(profile.folder.filePath(QStringLiteral("taviro.lock"))));
    }

    void letsASecondCopyGo()
    {
        Profile profile;
        HeadlessProgram first = profile.program();
        QVERIFY(first.start());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(profile.folder.filePath(QStringLiteral("taviro.lock"))),
                                 10'000);
        HeadlessProgram second = profile.program();
        QVERIFY(second.start());
        QCOMPARE(second.waitForExit(), 1);
        QVERIFY(second.output().contains(SingleInstance::alreadyRunningMessage()));
        QCOMPARE(first.endWith(SIGTERM), 0);
    }
};

QTEST_GUILESS_MAIN(TestHeadlessCrash)
#include "tst_headlesscrash.moc"
