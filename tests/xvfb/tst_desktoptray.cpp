/*
 * Checks the desktop program's tray under an X server that has a tray host. The host starts once
 * for the whole class and stops after it, while each test gets a fresh rig, started as a later
 * run, that is dropped afterwards. One test checks that the window starts hidden in the tray and
 * that the restore action brings it back; the other checks that exit asks first.
 */
#include "DesktopRig.h"
#include "TrayHost.h"
#include "qtprompts/MessageBox.h"
#include "tray/TrayIcon.h"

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
    std::unique_ptr<DesktopRig> m_rig;

private slots:
    void initTestCase()
    {
        const QString problem = m_trayHost.start();
        if (!problem.isEmpty()) {
            // A skip in initTestCase skips every test of the class; start() returns the reason as
            // text, empty when the host runs.
            QSKIP(qPrintable(problem));
        }
    }

    void cleanupTestCase() { m_trayHost.stop(); }

    void init()
    {
        m_rig = std::make_unique<DesktopRig>();
        m_rig->markNotFirstRun();
        QVERIFY(m_rig->startProgram());
        // A box nobody answers must not hang the test.
        MessageBox::setUnattended(true);
    }

    // Dropping the rig here means each test's init starts from a fresh program.
    void cleanup() { m_rig.reset(); }

    void aLaterStartGoesToTheTray()
    {
        MainWindow& window = m_rig->window();
        QTRY_VERIFY(window.trayIcon()->isVisible());
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(window.trayIcon()->toolTip(), QStringLiteral("Taviro (World)"));

        window.trayIcon()->restoreAction()->trigger();
        QTRY_VERIFY(window.isVisible());
        QCOMPARE(window.windowTitle(), QStringLiteral("Taviro"));
    }

    void theTraysExitAsksFirst()
    {
        TrayIcon* tray = m_rig->window().trayIcon();
        QTRY_VERIFY(tray->isVisible());
        QSignalSpy finished(&m_rig->app(), &DesktopApplication::finished);

        // The answer is set before the trigger because the box is shown and answered within the
        // trigger call, so lastTitle can be read right after.
        MessageBox::setNextAnswer(QMessageBox::Cancel);
        tray->exitAction()->trigger();
        QCOMPARE(MessageBox::lastTitle(), QStringLiteral("Taviro - Exit?"));
        QCOMPARE(finished.size(), 0);
        QVERIFY(tray->isVisible());

        MessageBox::setNextAnswer(QMessageBox::Ok);
        tray->exitAction()->trigger();
        // With Ok, finished has been emitted by the time trigger returns, and only once across
        // both triggers.
        QCOMPARE(finished.size(), 1);
        QVERIFY(!tray->isVisible());
    }
};

QTEST_MAIN(TestDesktopTray)
#include "tst_desktoptray.moc"
