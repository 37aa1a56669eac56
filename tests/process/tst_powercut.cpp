// A power cut during a session, as copies of the disk taken at moments of it: each copy, opened by
// a fresh start, gives back the session's row whole up to at most its last minute.
#include "HeadlessProgram.h"
#include "LoopDisk.h"
#include "SimulatedNetwork.h"
#include "TempProfile.h"
#include "session/CrashRecovery.h"
#include "session/SessionMirror.h"
#include "storage/SettingsStore.h"
#include "storage/usagelog/UsageLog.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QTest>

#include <csignal>
#include <unistd.h>

using namespace taviro;

namespace {

constexpr quint64 Megabyte = 1048576;
const QString Account = QStringLiteral("Home ISP");
const QString Key = QStringLiteral("Rb8Vq-Ge");
// A minute is what the log's writes promise.
constexpr double LossBoundSeconds = 61;
constexpr double MirrorOnDiskSeconds = 30;

struct Snapshot
{
    QString image;
    // The running segment as the program had it when the copy was taken.
    SessionRow running;
};

} // namespace

class TestPowerCut : public QObject
{
    Q_OBJECT

private slots:
    void aCopyOfTheDiskAtAnyMomentGivesBackTheSessionUpToItsLastMinute()
    {
        if (::geteuid() != 0) {
            QSKIP("needs root for loop devices and mounts of its own");
        }
        TempProfile root;
        LoopDisk disk(root.filePath(QStringLiteral("disk.img")), root.filePath(QStringLiteral("disk")),
                      64 * Megabyte);
        if (!disk.isMounted()) {
            QSKIP(qPrintable(QStringLiteral("no loop-mounted disk: ") + disk.reason()));
        }
        const QString profile = QDir(disk.folder()).filePath(QStringLiteral("profile"));
        QVERIFY(QDir().mkpath(profile));
        SimulatedNetwork network(root.filePath(QStringLiteral("simulation.json")), {Account});
        network.connect(Account, 0, 0);
        HeadlessProgram program(QStringLiteral(TAVIRO_BINARY), profile, network.path());
        QVERIFY(program.start());

        // Seconds into the session at which the disk is copied: before the log's first minute
        // and after it.
        const QList<int> moments{3, 20, 45, 70, 95};
        QList<Snapshot> snapshots;
        const QDeadlineTimer deadline(QDeadlineTimer(240'000));
        while (snapshots.size() < moments.size() && !deadline.hasExpired()) {
            QTest::qWait(200);
            // Opened afresh: the program makes the file only once it starts.
            SettingsStore settings(QDir(profile).filePath(QStringLiteral("settings.db")),
                                   SettingsStore::Access::ReadOnly);
            const std::optional<SessionRow> running = SessionMirror(settings).interruptedSession();
            if (!running) {
                continue;
            }
            const double seconds = running->TotalSessionTime.value_or(0) * 3600;
            // A megabyte a second, so the data says how far the figures got.
            network.setCounters(quint64(seconds + 1) * Megabyte, 0);
            if (seconds >= moments.at(snapshots.size())) {
                const QString image = root.filePath(QStringLiteral("copy-%1.img").arg(snapshots.size()));
                QVERIFY(disk.snapshot(image));
                snapshots.append({image, *running});
            }
        }
        QCOMPARE(snapshots.size(), moments.size());
        QCOMPARE(program.endWith(SIGTERM), 0);
        disk.unmount();

        SimulatedNetwork offline(root.filePath(QStringLiteral("offline.json")), {Account});
        for (const Snapshot& snapshot : snapshots) {
            const double atCut = snapshot.running.TotalSessionTime.value_or(0) * 3600;
            LoopDisk copy(snapshot.image, root.filePath(QStringLiteral("opened")));
            QVERIFY2(copy.isMounted(), qPrintable(copy.reason()));
            HeadlessProgram fresh(QStringLiteral(TAVIRO_BINARY),
                                  QDir(copy.folder()).filePath(QStringLiteral("profile")), offline.path());
            QVERIFY(fresh.start());
            QVERIFY2(fresh.waitForOutput(CrashRecovery::enteredMessage(), 30'000),
                     qPrintable(fresh.output()));
            QCOMPARE(fresh.endWith(SIGTERM), 0);

            UsageLog log;
            log.open(QDir(copy.folder()).filePath(QStringLiteral("profile/Taviro3.mdb")), Key);
            const std::optional<SessionRow> row = log.row(snapshot.running.key());
            QVERIFY2(row, qPrintable(QStringLiteral("no row after a cut at %1 s").arg(atCut)));
            const double recovered = row->TotalSessionTime.value_or(0) * 3600;
            qInfo().noquote() << QStringLiteral(
                                     "cut at %1 s of the session: %2 s and %3 MB given back, %4 s lost")
                                     .arg(atCut)
                                     .arg(recovered)
                                     .arg(row->TotalSessionData.value_or(0))
                                     .arg(atCut - recovered);
            QVERIFY(row->TimeLogOff);
            QCOMPARE(*row->TimeLogOff, row->TimeLogOn.addSecs(qRound64(recovered)));
            QVERIFY2(recovered <= atCut + 1 && atCut - recovered <= LossBoundSeconds,
                     qPrintable(QStringLiteral("%1 s given back of %2 s").arg(recovered).arg(atCut)));
            // From half a minute into the session its mirror is on the disk, before the row's figures.
            QVERIFY2(atCut < MirrorOnDiskSeconds + 2 || recovered >= MirrorOnDiskSeconds - 1,
                     qPrintable(QStringLiteral("%1 s given back of %2 s").arg(recovered).arg(atCut)));
            // The data belongs to the seconds given back (a megabyte a second, a second's lag).
            QVERIFY2(row->TotalSessionData.value_or(0) <= recovered + 2,
                     qPrintable(QStringLiteral("%1 MB for %2 s").arg(*row->TotalSessionData).arg(recovered)));
            QCOMPARE(log.rowCount(), 1);
            log.close();
        }
    }
};

QTEST_GUILESS_MAIN(TestPowerCut)
#include "tst_powercut.moc"
