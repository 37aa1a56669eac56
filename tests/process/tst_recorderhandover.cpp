#include "HeadlessProgram.h"
#include "SimulatedNetwork.h"
#include "TempProfile.h"
#include "app/InstanceHolder.h"
#include "session/SessionMirror.h"
#include "storage/SettingsStore.h"
#include "storage/usagelog/UsageLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <csignal>

using namespace taviro;
using namespace Qt::StringLiterals;

namespace {

const QString Home = u"Home ISP"_s;
const QString Key = u"Rb8Vq-Ge"_s;

QString recorderBinary()
{
    return QFileInfo(QStringLiteral(TAVIRO_BINARY)).dir().filePath(u"taviro-recorder"_s);
}

// The priority prefixes the user unit asks Qt for, read from the unit itself.
QString unitMessagePattern()
{
    QFile unit(QStringLiteral(TAVIRO_SOURCE_DIR "/resources/taviro-recorder.service.in"));
    if (!unit.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QRegularExpressionMatch match =
        QRegularExpression(u"^Environment=QT_MESSAGE_PATTERN=(.*)$"_s, QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(unit.readAll()));
    return match.captured(1).replace(u"%%"_s, u"%"_s);
}

QProcessEnvironment programEnvironment(const TempProfile& profile, const SimulatedNetwork& network)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"TAVIRO_HOME"_s, profile.path());
    environment.insert(u"TAVIRO_BACKEND"_s, u"simulated"_s);
    environment.insert(u"TAVIRO_SIMULATION"_s, network.path());
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.insert(u"QT_MESSAGE_PATTERN"_s, unitMessagePattern());
    return environment;
}

int endWith(QProcess& process, int signalNumber)
{
    ::kill(pid_t(process.processId()), signalNumber);
    if (!process.waitForFinished(60'000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

// The user service started while the desktop program records: the desktop program ends its
// session as an exit does and watches, the service records from the next second; a service that
// finds another recorder ends for good. The programs' side, without a systemd user manager.
class TestRecorderHandOver : public QObject
{
    Q_OBJECT

private slots:
    void theDesktopProgramHandsTheRecordingOver()
    {
        TempProfile profile;
        SimulatedNetwork network(profile.filePath(u"simulation.json"_s), {Home});
        {
            UsageLog log;
            log.open(profile.filePath(u"Taviro3.mdb"_s), Key);
        }
        SettingsStore settings(profile.filePath(u"settings.db"_s));
        network.connect(Home, 0, 0);
        const QString lockPath = profile.filePath(u"taviro.lock"_s);

        QProcess desktop;
        desktop.setProcessEnvironment(programEnvironment(profile, network));
        desktop.start(QStringLiteral(TAVIRO_BINARY), {u"--minimized"_s});
        QVERIFY(desktop.waitForStarted());
        // Read afresh each time: the running figures live in a file each reader maps anew.
        const auto mirrored = [&settings] {
            return SessionMirror(settings).interruptedSession();
        };
        QTRY_VERIFY_WITH_TIMEOUT(mirrored().has_value(), 60'000);
        QCOMPARE(runningInstanceHolder(lockPath), std::optional(InstanceHolder::Desktop));
        const SessionRow desktopSession = *mirrored();
        network.setCounters(2 * 1048576, 0);
        QTRY_VERIFY_WITH_TIMEOUT(mirrored().value_or(SessionRow{}).TotalSessionData.value_or(0) >= 2.0,
                                 60'000);

        QProcess recorder;
        recorder.setProcessEnvironment(programEnvironment(profile, network));
        recorder.start(recorderBinary(), {u"--take-over"_s});
        QVERIFY(recorder.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(runningInstanceHolder(lockPath), std::optional(InstanceHolder::Recorder),
                                  60'000);
        // The recorder's own session: a key other than the desktop program's.
        QTRY_VERIFY_WITH_TIMEOUT(mirrored().has_value() && mirrored()->key() != desktopSession.key(), 60'000);
        const SessionRow serviceSession = *mirrored();
        QCOMPARE(desktop.state(), QProcess::Running);

        // The desktop program's session was ended as at an exit: its row has its end and data.
        std::optional<SessionRow> ended;
        {
            UsageLog log;
            log.openReadOnly(profile.filePath(u"Taviro3.mdb"_s), Key);
            ended = log.row(desktopSession.key());
        }
        QVERIFY(ended && ended->TimeLogOff);
        QCOMPARE(ended->TotalSessionData.value_or(0), 2.0);
        // The service's row starts where the desktop program's ended (a log-off time is the end of
        // its last second, as at a split): no second counted twice, none dropped beyond the time
        // the recorder took to start.
        const QDateTime desktopEnd(ended->Date, *ended->TimeLogOff);
        const QDateTime serviceStart(serviceSession.Date, serviceSession.TimeLogOn);
        QVERIFY2(
            serviceStart >= desktopEnd && desktopEnd.secsTo(serviceStart) <= 10,
            qPrintable(desktopEnd.toString(Qt::ISODate) + u" → "_s + serviceStart.toString(Qt::ISODate)));

        QCOMPARE(endWith(recorder, SIGTERM), 0);
        QCOMPARE(endWith(desktop, SIGTERM), 0);
    }

    // Another recorder holds the profile: no hand-over, an error with its priority, and the exit
    // status the unit does not restart on.
    void aSecondRecorderEndsForGood()
    {
        TempProfile profile;
        SimulatedNetwork network(profile.filePath(u"simulation.json"_s), {Home});
        HeadlessProgram first(QStringLiteral(TAVIRO_BINARY), profile.path(), network.path());
        QVERIFY(first.start());
        QTRY_COMPARE_WITH_TIMEOUT(runningInstanceHolder(profile.filePath(u"taviro.lock"_s)),
                                  std::optional(InstanceHolder::Recorder), 60'000);

        QProcess second;
        second.setProcessEnvironment(programEnvironment(profile, network));
        second.start(recorderBinary(), {u"--take-over"_s});
        QVERIFY(second.waitForFinished(60'000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 4);
        const QString errors = QString::fromUtf8(second.readAllStandardError());
        QVERIFY2(errors.contains(u"<3>Not recording: another Taviro records"_s), qPrintable(errors));

        // The unit names that status as one not to restart on.
        QFile unit(QStringLiteral(TAVIRO_SOURCE_DIR "/resources/taviro-recorder.service.in"));
        QVERIFY(unit.open(QIODevice::ReadOnly));
        const QRegularExpressionMatch prevented =
            QRegularExpression(u"^RestartPreventExitStatus=(.*)$"_s, QRegularExpression::MultilineOption)
                .match(QString::fromUtf8(unit.readAll()));
        QVERIFY(prevented.captured(1).split(u' ').contains(u"4"_s));
        QCOMPARE(first.endWith(SIGTERM), 0);
    }
};

QTEST_GUILESS_MAIN(TestRecorderHandOver)
#include "tst_recorderhandover.moc"
