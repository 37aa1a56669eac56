#include "DesktopApplication.h"
#include "HeadlessProgram.h"
#include "MockClock.h"
#include "MockSystemDate.h"
#include "SimulatedNetwork.h"
#include "TempProfile.h"

#include "app/InstanceHolder.h"
#include "app/SingleInstance.h"
#include "base/FigureTexts.h"
#include "main/ServiceWatchController.h"
#include "session/SessionMirror.h"
#include "storage/SettingsStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <csignal>

using namespace taviro;
using namespace Qt::StringLiterals;

namespace {

constexpr quint64 Megabyte = 1048576;
const QString Home = u"Home ISP"_s;
using Kind = MainWindow::FigureKind;

// Every file of the profile folder with a digest of its bytes.
QMap<QString, QByteArray> digestsOf(const QString& folder)
{
    QMap<QString, QByteArray> digests;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile reading(file.filePath());
        if (reading.open(QIODevice::ReadOnly)) {
            digests.insert(file.fileName(),
                           QCryptographicHash::hash(reading.readAll(), QCryptographicHash::Sha256));
        }
    }
    return digests;
}

} // namespace

// The desktop program started while the recorder service records: it does not record, shows the
// service's figures second by second, writes nothing, and says when the service stops.
class TestServiceWatch : public QObject
{
    Q_OBJECT

private slots:
    void init() { qputenv("TAVIRO_BACKEND", "simulated"); }

    void theDesktopProgramShowsTheServicesFigures()
    {
        TempProfile profile;
        SimulatedNetwork network(profile.filePath(u"simulation.json"_s), {Home, u"Bob's Mobile"_s});
        qputenv("TAVIRO_SIMULATION", network.path().toLocal8Bit());
        SettingsStore settings(profile.filePath(u"settings.db"_s));
        // 10 MB a day, and 36 an hour from the first second: a remaining amount and a cost to show.
        QVERIFY(settings.writeSetting(Home, u"1LimitData"_s, u"10"_s));
        QVERIFY(settings.writeSetting(Home, u"Excess"_s, u"36"_s));
        QVERIFY(settings.writeSetting(Home, u"Period"_s, u"0"_s));
        // And 3,000 MB a month: an allowance and a forecast.
        QVERIFY(settings.writeSetting(Home, u"2LimitData"_s, u"3000"_s));
        network.connect(Home, 0, 0);
        HeadlessProgram service(QStringLiteral(TAVIRO_BINARY), profile.path(), network.path());
        QVERIFY(service.start());
        QTRY_VERIFY_WITH_TIMEOUT(SessionMirror(settings).isMarked(), 20'000);
        QCOMPARE(runningInstanceHolder(SingleInstance::defaultLockPath()), InstanceHolder::Recorder);

        MockClock clock(QDateTime::currentDateTime());
        MockSystemDate systemDate(clock);
        DesktopApplication desktop(settings, clock, &systemDate);
        QVERIFY(desktop.start());
        QVERIFY(desktop.isWatching());
        MainWindow& window = desktop.window();
        QVERIFY(window.isVisible());
        auto* statusLine = window.findChild<QLabel*>(u"lblNotRecording"_s);
        QVERIFY(statusLine->isVisible());
        QVERIFY(statusLine->text().contains(u"Recorded by the Taviro service"_s));
        QVERIFY(window.trayTip().contains(u"Recorded by the Taviro service"_s));
        QVERIFY(!window.findChild<QPushButton*>(u"cmddisconnect"_s)->isEnabled());
        QVERIFY(!window.findChild<QPushButton*>(u"cmdConnect"_s)->isEnabled());
        QCOMPARE(window.findChild<QLineEdit*>(u"txtConnectionName"_s)->text(), Home);
        {
            // One desktop program at a time watches, as one records.
            DesktopApplication second(settings, clock, &systemDate);
            QVERIFY(!second.start());
            QVERIFY(!second.isWatching());
        }

        // The service counts 3 MB: the window follows, today's remaining amount and the cost too.
        network.setCounters(3 * Megabyte, 0);
        QTRY_COMPARE_WITH_TIMEOUT(window.figure(0, Kind::CurrentData), dataText(3.0), 20'000);
        QTRY_COMPARE_WITH_TIMEOUT(window.figure(1, Kind::CurrentData), dataText(3.0), 5'000);
        QTRY_COMPARE_WITH_TIMEOUT(window.figure(1, Kind::RemainingData), dataText(7.0), 5'000);
        const QString sessionTime = window.figure(0, Kind::CurrentTime);
        QTRY_VERIFY_WITH_TIMEOUT(window.figure(0, Kind::CurrentTime) != sessionTime, 5'000);
        QTRY_VERIFY_WITH_TIMEOUT(desktop.core().costs().amount(CostFigures::Cost::Account).value_or(0) > 0,
                                 5'000);
        QCOMPARE(window.findChild<QLabel*>(u"lblCost_0"_s)->text(),
                 desktop.core().costs().text(CostFigures::Cost::Account));
        // The month's plan follows the service too: today's 3 MB against today's allowance.
        auto* allowance = window.findChild<QLabel*>(u"lblAllowance_1"_s);
        QTRY_VERIFY_WITH_TIMEOUT(allowance->text().startsWith(dataText(3.0) + u" of "_s), 5'000);
        QVERIFY2(allowance->isVisible(), qPrintable(allowance->text()));
        QVERIFY(!window.findChild<QLabel*>(u"lblForecast_1"_s)->text().isEmpty());
        // The history lists the service's running row.
        QVERIFY(desktop.controller().history().rowCount() >= 1);

        // The desktop program never took the lock: the service holds it until it ends.
        QCOMPARE(runningInstanceHolder(SingleInstance::defaultLockPath()), InstanceHolder::Recorder);
        QCOMPARE(service.endWith(SIGTERM), 0);
        QTRY_VERIFY_WITH_TIMEOUT(window.watchingText() == ServiceWatchController::serviceStoppedText(),
                                 5'000);
        QVERIFY(statusLine->text().contains(u"The Taviro service has stopped"_s));
        QVERIFY(!runningInstanceHolder(SingleInstance::defaultLockPath()));
        QVERIFY(!window.findChild<QPushButton*>(u"cmdConnect"_s)->isEnabled());

        // Watching on, the desktop program writes nothing but the lock of its window: not the log,
        // the settings or the instance lock.
        const QMap<QString, QByteArray> before = digestsOf(profile.path());
        QSignalSpy refreshed(desktop.watch(), &RecorderWatch::refreshed);
        QTRY_VERIFY_WITH_TIMEOUT(refreshed.count() >= 3, 10'000);
        QCOMPARE(digestsOf(profile.path()), before);
        QVERIFY(!QFile::exists(SingleInstance::defaultLockPath()));
        QVERIFY(before.contains(u"taviro-window.lock"_s));
        // The last figures stay shown, and an exit asks nothing.
        QCOMPARE(window.figure(1, Kind::CurrentData), dataText(3.0));
        QCOMPARE(desktop.requestExit(ExitReason::CloseBox), ExitDecision::End);
        qunsetenv("TAVIRO_SIMULATION");
    }

    // Two desktop programs still keep to one: the second is told and ends.
    void aSecondDesktopProgramIsStillRefused()
    {
        TempProfile profile;
        SimulatedNetwork network(profile.filePath(u"simulation.json"_s), {Home});
        qputenv("TAVIRO_SIMULATION", network.path().toLocal8Bit());
        SettingsStore settings(profile.filePath(u"settings.db"_s));
        MockClock clock;
        MockSystemDate systemDate(clock);
        DesktopApplication first(settings, clock, &systemDate);
        QVERIFY(first.start());
        first.core().monitor().stop();
        QVERIFY(!first.isWatching());
        QCOMPARE(runningInstanceHolder(SingleInstance::defaultLockPath()), InstanceHolder::Desktop);
        DesktopApplication second(settings, clock, &systemDate);
        QVERIFY(!second.start());
        QVERIFY(!second.isWatching());
        first.requestExit(ExitReason::EndedBySignal);
        qunsetenv("TAVIRO_SIMULATION");
    }
};

QTEST_MAIN(TestServiceWatch)
#include "tst_servicewatch.moc"
