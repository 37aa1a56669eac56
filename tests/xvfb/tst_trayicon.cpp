/*
 * Tests the main window's tray icon under an X server, with a tray host that embeds icons as a
 * panel would. Each test gets a new window, minimises it to the tray and waits until the host has
 * embedded exactly one icon widget. It then drives that widget with the mouse or triggers the
 * icon's actions directly. The host starts once for the run, and if it cannot start, the whole
 * test case is skipped. After each test, the window is destroyed and the test waits for every
 * embedded icon widget to disappear.
 */
#include "TrayHost.h"
#include "main/MainWindow.h"
#include "tray/TrayIcon.h"

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace taviro;

// The tray under a real X server with a real tray host (trayer), which embeds the icon as a
// desktop's panel would.
class TestTrayIcon : public QObject
{
    Q_OBJECT

private:
    TrayHost m_trayHost;
    // Recreated in init and destroyed in cleanup, so each test has its own window and tray icon.
    std::unique_ptr<MainWindow> m_window;

    // The widget a tray host embeds for the icon (Qt's own, found by its class).
    static QList<QWidget*> embeddedIcons()
    {
        QList<QWidget*> icons;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // The class name is compared as a string because that widget class is Qt's private
            // one; the list holds the icon widgets the host currently shows.
            if (qstrcmp(widget->metaObject()->className(), "QSystemTrayIconSys") == 0) {
                icons.append(widget);
            }
        }
        return icons;
    }

    void minimiseAndWaitForTheIcon()
    {
        m_window->minimiseToTray();
        QTRY_VERIFY(!m_window->isVisible());
        QVERIFY(m_window->trayIcon()->isVisible());
        // A visible tray icon does not mean the host has embedded it yet, so this waits for
        // exactly one embedded widget.
        QTRY_COMPARE(embeddedIcons().size(), 1);
    }

private slots:
    void initTestCase()
    {
        const QString problem = m_trayHost.start();
        if (!problem.isEmpty()) {
            QSKIP(qPrintable(problem));
        }
    }

    void cleanupTestCase() { m_trayHost.stop(); }

    void init()
    {
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        m_window.reset();
        // Waiting for zero here keeps a leftover icon from being counted as the next test's one
        // icon.
        QTRY_COMPARE(embeddedIcons().size(), 0);
    }

    void minimisingPutsOneIconInTheTray()
    {
        QSignalSpy minimised(m_window.get(), &MainWindow::minimisedToTray);
        minimiseAndWaitForTheIcon();
        QCOMPARE(minimised.count(), 1);
        QCOMPARE(m_window->trayIcon()->toolTip(), QStringLiteral("Taviro (World)"));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Taviro (World)"));

        // Restored and minimised again, the one icon stays.
        m_window->restoreMainWindow();
        QTRY_VERIFY(m_window->isVisible());
        m_window->minimiseToTray();
        QTRY_VERIFY(!m_window->isVisible());
        // A plain wait gives a second icon time to appear, since the check below would otherwise
        // pass on the first count.
        QTest::qWait(100);
        QCOMPARE(embeddedIcons().size(), 1);
    }

    void doubleClickOnTheIconRestoresTheWindow()
    {
        minimiseAndWaitForTheIcon();
        QWidget* icon = embeddedIcons().constFirst();
        QTest::mouseDClick(icon, Qt::LeftButton);
        QTRY_VERIFY(m_window->isVisible());
        QVERIFY(!m_window->isMinimized());
        // While minimised the title carried "(World)"; once restored it is the bare name.
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Taviro"));
        // The icon stays until the program ends.
        QVERIFY(m_window->trayIcon()->isVisible());
    }

    void rightClickOpensTheMenuWithRestoreInBold()
    {
        minimiseAndWaitForTheIcon();
        QMenu* menu = m_window->trayIcon()->menu();
        QTest::mouseClick(embeddedIcons().constFirst(), Qt::RightButton);
        QTRY_VERIFY(menu->isVisible());
        // The menu draws its default action in bold.
        QCOMPARE(menu->defaultAction(), m_window->trayIcon()->restoreAction());

        menu->close();
        m_window->trayIcon()->restoreAction()->trigger();
        QTRY_VERIFY(m_window->isVisible());
    }

    void exitFromTheMenuAsksToExit()
    {
        minimiseAndWaitForTheIcon();
        QSignalSpy exit(m_window.get(), &MainWindow::exitRequested);
        m_window->trayIcon()->exitAction()->trigger();
        // Checked right after the trigger, so the signal must already have been emitted.
        QCOMPARE(exit.count(), 1);
        QVERIFY(!m_window->isVisible());
    }

    void tipNamesTheUserAndIsCut()
    {
        minimiseAndWaitForTheIcon();
        m_window->setActiveUser(QStringLiteral("Alice"));
        QCOMPARE(m_window->trayIcon()->toolTip(), QStringLiteral("Taviro (Alice)"));
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Taviro (Alice)"));
        const QString longName(80, QLatin1Char('a'));
        m_window->setActiveUser(longName);
        const QString tip = m_window->trayIcon()->toolTip();
        // Eighty letters plus "Taviro (" and ")" is longer than the limit, so only the tip's
        // length and start are checked.
        QCOMPARE(tip.size(), TrayIcon::MaxTipLength);
        QVERIFY(tip.startsWith(QStringLiteral("Taviro (aaa")));
    }
};

QTEST_MAIN(TestTrayIcon)
#include "tst_trayicon.moc"
