/*
 * Runs the real program with libfaketime moving its wall clock while a simulated connection is up,
 * and checks that recorded session time follows real elapsed time. Each case waits through the
 * settings store until the mirrored segment reaches two seconds, then shifts the offset file once
 * per listed offset. After each shift it waits for two more mirrored seconds. It then stops the
 * program with SIGTERM and sums the stored rows. The total must lie between the last mirrored
 * seconds and the measured running time plus one second.
 */
#include "HeadlessProgram.h"
#include "MirroredSegment.h"
#include "SimulatedNetwork.h"
#include "TempProfile.h"
#include "storage/SettingsStore.h"
#include "storage/usagelog/UsageLog.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <functional>

using namespace taviro;

namespace {

const QString Account = QStringLiteral("Home ISP");
const QString Key = QStringLiteral("Rb8Vq-Ge");
// initTestCase skips every case when this library is absent.
const QString FakeTimeLibrary = QStringLiteral("/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1");

} // namespace

// The real headless program with its wall clock moved by libfaketime while it records: the wall
// clock dates rows, the monotonic clock measures them.
class TestHeadlessClock : public QObject
{
    Q_OBJECT

private:
    TempProfile m_folder;

    QString offsetFile() const { return m_folder.filePath(QStringLiteral("faketime.txt")); }

    void setWallClockOffset(const QString& offset) const
    {
        // Written whole and renamed, so that the program never reads half an offset.
        const QString partial = offsetFile() + QStringLiteral(".new");
        QFile file(partial);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(offset.toLatin1() + '\n');
        file.close();
        QVERIFY(std::rename(QFile::encodeName(partial).constData(),
                            QFile::encodeName(offsetFile()).constData()) == 0);
    }

private slots:
    void initTestCase()
    {
        if (!QFile::exists(FakeTimeLibrary)) {
            QSKIP("libfaketime (Debian package faketime) is not installed");
        }
    }

    void aWallClockJumpWhileOnlineNeitherAddsNorErasesTime_data()
    {
        QTest::addColumn<QStringList>("offsets"); // applied in turn, each after a further second online
        QTest::newRow("forward three days") << QStringList{QStringLiteral("+3d")};
        QTest::newRow("back one hour") << QStringList{QStringLiteral("-1h")};
        // Each offset is applied from the real clock, not added to the previous one, so -1h then
        // +2h is a forward jump of three hours.
        QTest::newRow("back one hour, then forward three")
            << QStringList{QStringLiteral("-1h"), QStringLiteral("+2h")};
        QTest::newRow("forward one day") << QStringList{QStringLiteral("+1d")};
    }

    void aWallClockJumpWhileOnlineNeitherAddsNorErasesTime()
    {
        QFETCH(QStringList, offsets);
        TempProfile folder;
        SimulatedNetwork network(folder.filePath(QStringLiteral("simulation.json")), {Account});
        SettingsStore settings(folder.filePath(QStringLiteral("settings.db")));
        // The offset file exists before the program starts, and "+0" means no shift, so the first
        // rows are dated by the real clock.
        setWallClockOffset(QStringLiteral("+0"));
        network.connect(Account, 0, 0);

        HeadlessProgram program(QStringLiteral(TAVIRO_BINARY), folder.path(), network.path());
        program.setEnvironmentValue(QStringLiteral("LD_PRELOAD"), FakeTimeLibrary);
        program.setEnvironmentValue(QStringLiteral("FAKETIME_TIMESTAMP_FILE"), offsetFile());
        // No caching makes libfaketime reread the offset on each time query, so a jump takes
        // effect right away, while the monotonic clock stays real.
        program.setEnvironmentValue(QStringLiteral("FAKETIME_NO_CACHE"), QStringLiteral("1"));
        program.setEnvironmentValue(QStringLiteral("FAKETIME_DONT_FAKE_MONOTONIC"), QStringLiteral("1"));
        // Started before the program, so realSeconds bounds from above any time the program could
        // genuinely have counted.
        QElapsedTimer running;
        running.start();
        QVERIFY(program.start());

        // TotalSessionTime is in hours, so multiplying by 3600 gives seconds.
        const std::optional<SessionRow> started = mirroredSegmentWhen(
            settings, [](const SessionRow& row) { return *row.TotalSessionTime * 3600 >= 2; });
        QVERIFY2(started, qPrintable(program.output()));
        double before = 2;
        for (const QString& offset : offsets) {
            setWallClockOffset(offset);
            // Counting goes on across the jump, a second at a time.
            const std::optional<SessionRow> after =
                mirroredSegmentWhen(settings, [before](const SessionRow& row) {
                    return *row.TotalSessionTime * 3600 >= before + 2;
                });
            QVERIFY2(after, qPrintable(program.output()));
            // Takes the mirrored value itself, which may exceed before + 2, so the next wait and
            // the final lower bound start from it.
            before = *after->TotalSessionTime * 3600;
        }
        QCOMPARE(program.endWith(SIGTERM), 0);
        const double realSeconds = running.elapsed() / 1000.0;

        UsageLog log;
        log.open(folder.filePath(QStringLiteral("Taviro3.mdb")), Key);
        double stored = 0;
        // A jump may leave the session split over several rows, so all rows on the first page of
        // ten are summed.
        for (const SessionRow& row : log.rowsPage(HistorySort::NewestFirst, 0, 10)) {
            stored += row.TotalSessionTime.value_or(0);
            QVERIFY(row.TimeLogOff);
            // Log-off is the row's start plus its length, never before its log-on.
            QCOMPARE(*row.TimeLogOff, row.TimeLogOn.addSecs(qRound64(*row.TotalSessionTime * 3600)));
        }
        stored *= 3600;
        // The lower bound shows no time was erased; the upper bound shows none was added beyond
        // the real running time plus one second.
        QVERIFY2(stored >= before && stored <= realSeconds + 1,
                 qPrintable(QStringLiteral("%1 s stored, %2 s mirrored, %3 s running")
                                .arg(stored)
                                .arg(before)
                                .arg(realSeconds)));
    }
};

QTEST_GUILESS_MAIN(TestHeadlessClock)
#include "tst_headlessclock.moc"
