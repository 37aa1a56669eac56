/*
 * Runs the program as a separate process on a temporary profile and a simulated network, and
 * checks what it does to the files it keeps there. Each test builds a profile, starts a
 * HeadlessProgram given the profile folder and the simulation file, and drives the session through
 * SimulatedNetwork with timed waits. It then ends the program with SIGTERM or a kill and inspects
 * the result: link targets, file modes read with lstat, leftover names, and rows read back through
 * UsageLog or SettingsStore. initTestCase skips every test of the class unless it runs as root.
 */
#include "HeadlessProgram.h"
#include "MirroredSegment.h"
#include "SimulatedNetwork.h"
#include "TempProfile.h"
#include "storage/SettingsStore.h"
#include "storage/usagelog/DatabaseBackup.h"
#include "storage/usagelog/UsageLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace taviro;

namespace {

// 2^20 bytes: counters moved by it show up as 1.0 in TotalSessionData, as the last test checks.
constexpr quint64 Megabyte = 1048576;
const QString Account = QStringLiteral("Home ISP");
// The key UsageLog::open is given for both the log and its backup.
const QString Key = QStringLiteral("Rb8Vq-Ge");
// Written to each link's target and compared byte for byte after the program has run.
const QByteArray Precious("a file of someone else's\n");

QString program()
{
    return QStringLiteral(TAVIRO_BINARY);
}

mode_t modeOf(const QString& path)
{
    struct stat status
    {};
    // lstat, not stat: on a planted link it reports the link itself. A path that can't be read
    // yields 0.
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode : 0;
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    // An unreadable or missing file gives an empty array, so a deleted target fails the comparison
    // with Precious.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList namesContaining(const QString& folder, const QString& part)
{
    // System makes the listing include links whose target is gone. The filter is a substring
    // match, so ".new" also matches "Taviro3.mdbackup.new-wal".
    return QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden).filter(part);
}

// A session of a few seconds that ends while the program runs (its end writes a backup), then a
// clean end.
void recordOneSession(HeadlessProgram& recorder, SimulatedNetwork& network)
{
    network.connect(Account, 0, 0);
    // QVERIFY records the failure and returns from this helper only; the calling test goes on to
    // its own checks.
    QVERIFY(recorder.start());
    QTest::qWait(2500);
    network.setCounters(Megabyte, Megabyte);
    QTest::qWait(1500);
    network.disconnect();
    // Gives the program time to end the session and write its backup before the signal arrives.
    QTest::qWait(2500);
    recorder.endWith(SIGTERM);
}

} // namespace

class TestRecorderFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (::geteuid() != 0) {
            QSKIP("as root a write through a link reaches any file of the system; needs root");
        }
    }

    // Each file the program makes or opens in its profile, replaced by a link to a file elsewhere.
    void aPlantedLinkLeavesItsTargetAlone_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name :
             {"session-mirror", "settings.db", "settings.db-wal", "settings.db-shm", "settings.db-journal",
              "Taviro3.mdb", "Taviro3.mdb-wal", "Taviro3.mdb-shm", "Taviro3.mdb-journal", "Taviro3.mdbackup",
              "Taviro3.mdbackup.new", "Taviro3.mdbackup.new-wal", "taviro.lock"}) {
            // The row is named after the file itself, so a failure names the file that was
            // followed.
            QTest::newRow(name) << QString::fromLatin1(name);
        }
    }

    void aPlantedLinkLeavesItsTargetAlone()
    {
        QFETCH(QString, name);
        TempProfile profile;
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("target"));
        {
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(Precious);
        }
        // A fixed 0644 lets the check at the end catch a chmod that went through the link.
        QVERIFY(::chmod(QFile::encodeName(target).constData(), 0644) == 0);
        // The link is in place before the program starts, so its very first open of that name
        // meets it.
        QVERIFY(QFile::link(target, profile.filePath(name)));

        SimulatedNetwork network(profile.filePath(QStringLiteral("simulation.json")), {Account});
        HeadlessProgram recorder(program(), profile.path(), network.path());
        recordOneSession(recorder, network);

        QCOMPARE(contentsOf(target), Precious);
        QCOMPARE(modeOf(target) & 07777, mode_t(0644));
    }

    // Under umask 000 another local user could otherwise read the log or plant links in the folder.
    void makesItsFilesTheOwnersOnlyWhateverTheUmask()
    {
        QTemporaryDir parent;
        const QString folder = parent.filePath(QStringLiteral("profile"));
        SimulatedNetwork network(parent.filePath(QStringLiteral("simulation.json")), {Account});
        HeadlessProgram recorder(program(), folder, network.path());
        // The child inherits the umask when it is started, so the program runs under 000. The
        // test's umask is put back before QVERIFY can return early, so a failed start can't leave
        // 000 behind for later tests.
        const mode_t previous = ::umask(0);
        network.connect(Account, 0, 0);
        const bool started = recorder.start();
        ::umask(previous);
        QVERIFY(started);
        // The lock is looked at while the program holds it.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder + QStringLiteral("/session-mirror")), 20'000);
        QCOMPARE(modeOf(folder + QStringLiteral("/taviro.lock")) & 0777, mode_t(0600));
        network.disconnect();
        // The backup is written when the session ends, so its presence shows the disconnect was
        // handled.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder + QStringLiteral("/Taviro3.mdbackup")), 20'000);
        QCOMPARE(recorder.endWith(SIGTERM), 0);

        // Only the parent folder existed before the start, so this mode is the one the program
        // gave the profile folder.
        QCOMPARE(modeOf(folder) & 0777, mode_t(0700));
        const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        QVERIFY(names.contains(QStringLiteral("Taviro3.mdb")));
        for (const QString& name : names) {
            // 0077 covers the group and other bits; any of them set fails the check and names the
            // file.
            QVERIFY2((modeOf(folder + u'/' + name) & 0077) == 0, qPrintable(name));
        }
    }

    // A mirror shrunk under the running program (a full disk's cleaner, a person) must not crash it.
    void goesOnWhenItsMirrorIsTruncated()
    {
        TempProfile profile;
        SimulatedNetwork network(profile.filePath(QStringLiteral("simulation.json")), {Account});
        SettingsStore settings(profile.filePath(QStringLiteral("settings.db")));
        HeadlessProgram recorder(program(), profile.path(), network.path());
        network.connect(Account, 0, 0);
        QVERIFY(recorder.start());
        // TotalSessionTime is in hours, and the 0.01 s slack absorbs rounding. For example, 6 s is
        // about 0.0016667 h, and that times 3600 may come back as 5.99999…, which still passes
        // 5.99.
        const auto after = [&settings](double seconds) {
            return mirroredSegmentWhen(settings, [seconds](const SessionRow& row) {
                return row.TotalSessionTime.value_or(0) * 3600 >= seconds - 0.01;
            });
        };
        QVERIFY(after(1));
        const QByteArray mirror = QFile::encodeName(profile.filePath(QStringLiteral("session-mirror")));
        // Three truncations 1.1 s apart keep the mirror empty across more than three seconds of
        // recording.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(::truncate(mirror.constData(), 0) == 0);
            QTest::qWait(1100);
        }
        // New figures give the program something fresh to write into the emptied mirror.
        network.setCounters(Megabyte, 0);
        // Still recording, and the mirror whole again.
        QVERIFY(after(6));
        QCOMPARE(recorder.endWith(SIGTERM), 0);
    }

    // A kill while a backup's copy is being made; the next start clears what it left.
    void removesWhatAKilledBackupLeft()
    {
        TempProfile profile;
        SimulatedNetwork network(profile.filePath(QStringLiteral("simulation.json")), {Account});
        {
            HeadlessProgram killed(program(), profile.path(), network.path());
            // The program stops at the point named here. The test waits until the program prints
            // that it has paused there.
            killed.setEnvironmentValue(QStringLiteral("TAVIRO_PAUSE_AT"), QStringLiteral("copy-filled"));
            network.connect(Account, 0, 0);
            QVERIFY(killed.start());
            QTest::qWait(2500);
            network.setCounters(Megabyte, 0);
            QTest::qWait(1500);
            network.disconnect();
            QVERIFY(killed.waitForOutput(QStringLiteral("paused at copy-filled"), 30'000));
            // Killed while paused, so the half-made copy stays on disk.
            killed.kill();
        }
        const QStringList left = namesContaining(profile.path(), QStringLiteral(".new"));
        QVERIFY(left.contains(QStringLiteral("Taviro3.mdbackup.new")));
        for (const QString& name : left) {
            // Even a copy left by a killed program must keep group and others out.
            QVERIFY2((modeOf(profile.filePath(name)) & 0077) == 0, qPrintable(name));
        }

        HeadlessProgram next(program(), profile.path(), network.path());
        recordOneSession(next, network);
        QCOMPARE(namesContaining(profile.path(), QStringLiteral(".new")), QStringList());
        UsageLog backup;
        backup.open(DatabaseBackup::backupPathFor(profile.filePath(QStringLiteral("Taviro3.mdb"))), Key);
        // One row for the killed program's session and one for the next start's session.
        QCOMPARE(backup.rowCount(), 2);
    }

    // The log deleted under the running program: the session and every earlier row end up in a
    // log of that name again.
    void writesADeletedLogAgain()
    {
        TempProfile profile;
        const QString logPath = profile.filePath(QStringLiteral("Taviro3.mdb"));
        SimulatedNetwork network(profile.filePath(QStringLiteral("simulation.json")), {Account});
        HeadlessProgram recorder(program(), profile.path(), network.path());
        network.connect(Account, 0, 0);
        QVERIFY(recorder.start());
        QTest::qWait(2500);
        network.disconnect();
        // Waiting for the first backup makes sure the log holds a finished row before it is
        // deleted.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(profile.filePath(QStringLiteral("Taviro3.mdbackup"))), 20'000);
        network.connect(Account, 0, 0);
        QTest::qWait(2500);
        // Deleted in the middle of the second session.
        QVERIFY(QFile::remove(logPath));
        network.setCounters(Megabyte, 0);
        QTest::qWait(1500);
        network.disconnect();
        QVERIFY(recorder.waitForOutput(QStringLiteral("was deleted while Taviro was recording"), 20'000));
        QCOMPARE(recorder.endWith(SIGTERM), 0);

        UsageLog log;
        log.open(logPath, Key);
        // Newest first, page 0, with at most 10 rows.
        const QList<SessionRow> rows = log.rowsPage(HistorySort::NewestFirst, 0, 10);
        QCOMPARE(rows.size(), 2);
        // setCounters(Megabyte, 0) gives exactly 1.0.
        QCOMPARE(rows.first().TotalSessionData.value_or(0), 1.0);
        QVERIFY(rows.first().TimeLogOff.has_value());
        // The second session was online for about 4 s of waits: 2.5 s and then 1.5 s.
        QVERIFY(rows.first().TotalSessionTime.value_or(0) * 3600 >= 3);
    }
};

QTEST_GUILESS_MAIN(TestRecorderFiles)
#include "tst_recorderfiles.moc"
