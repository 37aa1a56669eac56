#include "HeadlessProgram.h"
#include "MirroredSegment.h"
#include "PrivateMounts.h"
#include "SimulatedNetwork.h"
#include "storage/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace taviro;

namespace {

const QString Account = QStringLiteral("Home ISP");
constexpr qint64 DiskBytes = 8 * 1024 * 1024;

// `taviro status` on the profile; its exit status and what it wrote.
std::pair<QProcess::ExitStatus, QString> status(const QString& profile, const QString& simulation)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TAVIRO_HOME"), profile);
    environment.insert(QStringLiteral("TAVIRO_BACKEND"), QStringLiteral("simulated"));
    environment.insert(QStringLiteral("TAVIRO_SIMULATION"), simulation);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TAVIRO_BINARY), {QStringLiteral("status")});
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
        QTest::newRow("ext4 of 1 KiB blocks") << true;
        QTest::newRow("memory file system") << false;
    }

    void aRestartOnAFullDiskWaitsForSpace()
    {
        QFETCH(bool, ext4);
        QTemporaryDir base;
        const QString folder = base.filePath(QStringLiteral("profile"));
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
            QVERIFY(mirroredSegmentWhen(settings, [](const SessionRow& row) {
                return row.TotalSessionTime.value_or(0) * 3600 >= 2;
            }));
            killed.kill();
        }
        QVERIFY(QFile::exists(folder + QStringLiteral("/taviro.lock")));
        const QString filler = base.filePath(QStringLiteral("profile/filler"));
        QVERIFY(PrivateMounts::fillDisk(filler) > 0);

        const auto [statusEnd, said] = status(folder, network.path());
        QVERIFY2(statusEnd == QProcess::NormalExit, qPrintable(said));

        HeadlessProgram waiting(QStringLiteral(TAVIRO_BINARY), folder, network.path());
        QVERIFY(waiting.start());
        QVERIFY2(waiting.waitForOutput(QStringLiteral("Waiting for free space"), 30'000),
                 qPrintable(waiting.output()));
        QVERIFY(!waiting.output().contains(QStringLiteral("Only one instance")));
        QVERIFY(QFile::remove(filler));
        // Once there is room it records, the interrupted session first.
        SettingsStore settings(folder + QStringLiteral("/settings.db"));
        QVERIFY2(
            mirroredSegmentWhen(
                settings, [](const SessionRow& row) { return row.TotalSessionTime.value_or(0) * 3600 >= 4; }),
            qPrintable(waiting.output()));
        QCOMPARE(waiting.endWith(SIGTERM), 0);
        PrivateMounts::unmount(folder);
    }
};

QTEST_GUILESS_MAIN(TestRecorderFullDisk)
#include "tst_recorderfulldisk.moc"
