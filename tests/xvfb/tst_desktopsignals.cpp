#include "SimulatedNetwork.h"
#include "TempProfile.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <csignal>

using namespace taviro;

// The real desktop program under an X server, ended by signals at moments of its start.
class TestDesktopSignals : public QObject
{
    Q_OBJECT

private slots:
    void aSignalDuringTheFirstRunWelcomeEndsTheProgram_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
    }

    void aSignalDuringTheFirstRunWelcomeEndsTheProgram()
    {
        QFETCH(int, signalNumber);
        TempProfile profile;
        SimulatedNetwork network(profile.filePath(QStringLiteral("simulation.json")));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TAVIRO_HOME"), profile.path());
        environment.insert(QStringLiteral("TAVIRO_BACKEND"), QStringLiteral("simulated"));
        environment.insert(QStringLiteral("TAVIRO_SIMULATION"), network.path());
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(TAVIRO_BINARY), {});
        QVERIFY(program.waitForStarted());
        // The lock is taken once the signals are caught; the welcome comes next, and its loop is
        // the first to run, so the signal is handled while it shows.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(profile.filePath(QStringLiteral("taviro.lock"))), 30'000);
        ::kill(static_cast<pid_t>(program.processId()), signalNumber);
        const bool ended = program.waitForFinished(30'000);
        if (!ended) {
            program.kill();
            program.waitForFinished();
        }
        QVERIFY2(ended, "the program went on after the signal");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(!QFile::exists(profile.filePath(QStringLiteral("taviro.lock"))));
    }
};

QTEST_GUILESS_MAIN(TestDesktopSignals)
#include "tst_desktopsignals.moc"
