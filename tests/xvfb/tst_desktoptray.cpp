#include "DesktopApplication.h"
#include "MessageBox.h"
#include "MockClock.h"
#include "MockSystemDate.h"
#include "SimulatedNetwork.h"
#include "TempProfile.h"
#include "TrayHost.h"
#include "TrayIcon.h"

#include "storage/SettingsStore.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace taviro;

// The desktop program's tray under a real X server with a tray host: a later start goes to the
// tray, and the tray's exit asks first.
class TestDesktopTray : public QObject
{
    Q_OBJECT

private:
    TrayHost m_trayHost;
    std::unique_ptr<TempProfile> m_profile;
    std::unique_ptr<MockClock> m_clock;
    std::unique_ptr<MockSystemDate> m_systemDate;
    std::unique_ptr<SimulatedNetwork> m_network;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<DesktopApplication> m_app;

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            QSKIP("needs an X server (run under xvfb-run)");
        }
        const QString problem = m_trayHost.start();
        if (!problem.isEmpty()) {
            QSKIP(qPrintable(problem));
        }
        QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 10000);
    }

    void cleanupTestCase() { m_trayHost.stop(); }

    void init()
    {
        m_profile = std::make_unique<TempProfile>();
        m_clock = std::make_unique<MockClock>();
        m_systemDate = std::make_unique<MockSystemDate>(*m_clock);
        m_network = std::make_unique<SimulatedNetwork>(m_profile->filePath(QStringLiteral("simulation.json")));
        qputenv("TAVIRO_BACKEND", "simulated");
        qputenv("TAVIRO_SIMULATION", m_network->path().toLocal8Bit());
        m_settings = std::make_unique<SettingsStore>(m_profile->filePath(QStringLiteral("settings.db")));
        m_settings->WriteSetting(QStringLiteral("Options"), QStringLiteral("NotFirstRun"), QStringLiteral("1"));
        m_app = std::make_unique<DesktopApplication>(*m_settings, *m_clock, m_systemDate.get());
        // A box nobody answers must not hang the test.
        MessageBox::setUnattended(true);
        QVERIFY(m_app->start());
        m_app->core().monitor().stop();
    }

    void cleanup()
    {
        m_app.reset();
        m_settings.reset();
        m_network.reset();
        m_systemDate.reset();
        m_clock.reset();
        m_profile.reset();
        qunsetenv("TAVIRO_BACKEND");
        qunsetenv("TAVIRO_SIMULATION");
    }

    void aLaterStartGoesToTheTray()
    {
        MainWindow& window = m_app->window();
        QTRY_VERIFY(window.trayIcon()->isVisible());
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(window.trayIcon()->toolTip(), QStringLiteral("Taviro (World)"));

        window.trayIcon()->restoreAction()->trigger();
        QTRY_VERIFY(window.isVisible());
        QCOMPARE(window.windowTitle(), QStringLiteral("Taviro"));
    }

    void theTraysExitAsksFirst()
    {
        TrayIcon* tray = m_app->window().trayIcon();
        QTRY_VERIFY(tray->isVisible());
        QSignalSpy finished(m_app.get(), &DesktopApplication::finished);

        MessageBox::setNextAnswer(QMessageBox::Cancel);
        tray->exitAction()->trigger();
        QCOMPARE(MessageBox::lastTitle(), QStringLiteral("Taviro - Exit?"));
        QCOMPARE(finished.size(), 0);
        QVERIFY(tray->isVisible());

        MessageBox::setNextAnswer(QMessageBox::Ok);
        tray->exitAction()->trigger();
        QCOMPARE(finished.size(), 1);
        QVERIFY(!tray->isVisible());
    }
};

QTEST_MAIN(TestDesktopTray)
#include "tst_desktoptray.moc"
