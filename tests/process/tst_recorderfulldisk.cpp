/*
 * Runs the program on a tiny file system mounted privately over the profile folder and fills it
 * up. initTestCase enters the private mount setup and skips the class if it can't. Each test
 * mounts an 8 MiB file system at the profile and lets the program record. It fills the disk with a
 * filler file through PrivateMounts::fillDisk, kills the program, starts it again and removes the
 * filler. It then checks that the interrupted session is still recorded once there is room. The
 * `status` helper runs the same binary's status command with the profile, simulated backend and
 * simulation file set in its environment.
 */
#include "HeadlessProgram.h"
#include "MirroredSegment.h"
#include "PrivateMounts.h"
#include "SimulatedNetwork.h"
#include "storage/SettingsStore.h"
#include "storage/usagelog/UsageLog.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>

using namespace taviro;

namespace {

const QString Account = QStringLiteral("Home ISP");
// 8 × 1024 × 1024 = 8,388,608 bytes, small enough for fillDisk to use up quickly.
constexpr qint64 DiskBytes = 8 * 1024 * 1024;

// Counters of 3 × Megabyte show up as 3.0 in TotalSessionData.
constexpr quint64 Megabyte = 1048576;

// `taviro status` on the profile; its exit status and what it wrote.
std::pair<QProcess::ExitStatus, QString> status(const QString& profile, const QString& simulation,
                                                const QStringList& options = {})
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TAVIRO_HOME"), profile);
    environment.insert(QStringLiteral("TAVIRO_BACKEND"), QStringLiteral("simulated"));
    environment.insert(QStringLiteral("TAVIRO_SIMULATION"), simulation);
    process.setProcessEnvironment(environment);
    // "status" comes first, then any options such as --json.
    process.start(QStringLiteral(TAVIRO_BINARY), QStringList{QStringLiteral("status")} + options);
    process.waitForFinished(60'000);
    return {process.exitStatus(),
            QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError())};
}

} // namespace

class TestRecorderFullDisk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QString reason;
        if (!PrivateMounts::enter(&reason)) {
            QSKIP(qPrintable(reason));
        }
    }

    // A recorder killed (its lock, write-ahead log and index left behind), the disk then filled
    // up, and a restart.
    void aRestartOnAFullDiskWaitsForSpace_data()
    {
        QTest::addColumn<bool>("ext4");
        // The same steps run on both kinds of mount.
        QTest::newRow("ext4 of 1 KiB blocks") << true;
        QTest::newRow("memory file system") << false;
    }

    void aRestartOnAFullDiskWaitsForSpace()
    {
        QFETCH(bool, ext4);
        QTemporaryDir base;
        const QString folder = base.filePath(QStringLiteral("profile"));
        // The mount point has to exist before anything is mounted on it.
        QVERIFY(QDir().mkpath(folder));
        const bool mounted =
            ext4 ? PrivateMounts::mountSmallExt4(folder, base.filePath(QStringLiteral("disk.img")), DiskBytes)
                 : PrivateMounts::mountSmallDisk(folder, DiskBytes);
        if (!mounted) {
            QSKIP("no small file system can be mounted here");
        }
        SimulatedNetwork network(base.filePath(QStringLiteral("simulation.json")), {Account});
        network.connect(Account, 0, 0);
        {
            HeadlessProgram killed(QStringLiteral(TAVIRO_BINARY), folder, network.path());
            QVERIFY(killed.start());
            SettingsStore settings(folder + QStringLiteral("/settings.db"));
            // Two recorded seconds leave an interrupted session behind for the restart.
            QVERIFY(mirroredSegmentWhen(settings, [](const SessionRow& row) {
                return row.TotalSessionTime.value_or(0) * 3600 >= 2;
            }));
            // Killed, so the lock and the database's side files stay behind.
            killed.kill();
        }
        QVERIFY(QFile::exists(folder + QStringLiteral("/taviro.lock")));
        // "profile/filler" lies inside the mounted folder, so it uses up that file system's space.
        const QString filler = base.filePath(QStringLiteral("profile/filler"));
        QVERIFY(PrivateMounts::fillDisk(filler) > 0);

        const auto [statusEnd, said] = status(folder, network.path());
        // Even with the disk full and a lock left behind, status has to exit normally; the text it
        // wrote is shown otherwise.
        QVERIFY2(statusEnd == QProcess::NormalExit, qPrintable(said));

        HeadlessProgram waiting(QStringLiteral(TAVIRO_BINARY), folder, network.path());
        QVERIFY(waiting.start());
        QVERIFY2(waiting.waitForOutput(QStringLiteral("Waiting for free space"), 30'000),
                 qPrintable(waiting.output()));
        // The lock left by the killed program must not be taken for a running instance.
        QVERIFY(!waiting.output().contains(QStringLiteral("Only one instance")));
        QVERIFY(QFile::remove(filler));
        // Once there is room it records, the interrupted session first.
        SettingsStore settings(folder + QStringLiteral("/settings.db"));
        // Four seconds is more than the two recorded before the kill, so recording has gone on
        // after the filler was removed.
        QVERIFY2(
            mirroredSegmentWhen(
                settings, [](const SessionRow& row) { return row.TotalSessionTime.value_or(0) * 3600 >= 4; }),
            qPrintable(waiting.output()));
        QCOMPARE(waiting.endWith(SIGTERM), 0);
        PrivateMounts::unmount(folder);
    }

    // The disk fills up while offline; a session then starts that neither the settings nor the
    // log can take. It is still known: to the command line while it runs, and to the restart
    // after a kill, which enters it once there is room.
    void aSessionStartedOnAFullDiskIsKnownAndSurvivesAKill()
    {
        QTemporaryDir base;
        const QString folder = base.filePath(QStringLiteral("profile"));
        QVERIFY(QDir().mkpath(folder));
        if (!PrivateMounts::mountSmallDisk(folder, DiskBytes)) {
            QSKIP("no small file system can be mounted here");
        }
        SimulatedNetwork network(base.filePath(QStringLiteral("simulation.json")), {Account});
        QDateTime start;
        {
            HeadlessProgram killed(QStringLiteral(TAVIRO_BINARY), folder, network.path());
            QVERIFY(killed.start());
            // The program has made its mirror file before the disk fills.
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder + QStringLiteral("/session-mirror")), 30'000);
            const QString filler = base.filePath(QStringLiteral("profile/filler"));
            QVERIFY(PrivateMounts::fillDisk(filler) > 0);

            network.connect(Account, 0, 0);
            // The session as `taviro status` shows it, once it satisfies `done`.
            QString lastAnswer;
            // Asks status --json every 200 ms for up to 30 s. It returns the session once the exit
            // was normal, "online" is true and `done` accepts it; otherwise it returns an empty
            // object. Output that isn't JSON parses to an empty object, so the loop just tries
            // again. lastAnswer keeps the latest output for failure messages.
            const auto sessionWhen = [&](const std::function<bool(const QJsonObject&)>& done) {
                const QDeadlineTimer deadline(30'000);
                while (!deadline.hasExpired()) {
                    const auto [end, said] = status(folder, network.path(), {QStringLiteral("--json")});
                    lastAnswer = said;
                    const QJsonObject answer = QJsonDocument::fromJson(said.toUtf8()).object();
                    const QJsonObject session = answer.value(QStringLiteral("session")).toObject();
                    if (end == QProcess::NormalExit && answer.value(QStringLiteral("online")).toBool() &&
                        done(session)) {
                        return session;
                    }
                    QTest::qWait(200);
                }
                return QJsonObject();
            };
            QVERIFY2(!sessionWhen([](const QJsonObject&) { return true; }).isEmpty(),
                     qPrintable(lastAnswer + killed.output()));
            network.setCounters(3 * Megabyte, 0);
            // 3 × 1048576 = 3,145,728 bytes and two seconds of time, both as status reports them.
            const QJsonObject session = sessionWhen([](const QJsonObject& session) {
                return session.value(QStringLiteral("bytes")).toDouble() >= 3 * Megabyte &&
                       session.value(QStringLiteral("seconds")).toDouble() >= 2;
            });
            QVERIFY2(!session.isEmpty(), qPrintable(lastAnswer + killed.output()));
            QCOMPARE(session.value(QStringLiteral("account")).toString(), Account);
            // The start time is what the restart's row is looked up by.
            start = QDateTime::fromString(session.value(QStringLiteral("start")).toString(), Qt::ISODate);
            QVERIFY(start.isValid());
            // Killed before the disconnect, so the program never sees the session end; the filler
            // then goes to make room for the restart.
            killed.kill();
            network.disconnect();
            QVERIFY(QFile::remove(filler));
        }

        HeadlessProgram restarted(QStringLiteral(TAVIRO_BINARY), folder, network.path());
        QVERIFY(restarted.start());
        // The restart reports the earlier run as one that ended unexpectedly.
        QVERIFY2(restarted.waitForOutput(QStringLiteral("terminated unexpectedly"), 30'000),
                 qPrintable(restarted.output()));
        QCOMPARE(restarted.endWith(SIGTERM), 0);
        UsageLog log;
        log.open(folder + QStringLiteral("/Taviro3.mdb"), QStringLiteral("Rb8Vq-Ge"));
        // A row is keyed by its start date and time.
        const std::optional<SessionRow> row = log.row({start.date(), start.time()});
        QVERIFY2(row, qPrintable(restarted.output()));
        QCOMPARE(row->ISPName, Account);
        QCOMPARE(row->TotalSessionData, 3.0);
        QVERIFY(*row->TotalSessionTime * 3600 >= 2);
        PrivateMounts::unmount(folder);
    }
};

QTEST_GUILESS_MAIN(TestRecorderFullDisk)
#include "tst_recorderfulldisk.moc"
