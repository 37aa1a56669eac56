// The desktop program in the tray, with a notification server of the test's own: what it tells and
// asks while its window is hidden comes as notifications, answered as a person would.
#include "AccountRows.h"
#include "DesktopRig.h"
#include "MockClockDriver.h"
#include "NotificationServerMock.h"

#include "prompts/DesktopNotifications.h"
#include "storage/settings/UsersSettings.h"
#include "users/LoginController.h"
#include "users/LoginDialog.h"
#include "users/UserStore.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace taviro;
using namespace Qt::StringLiterals;

namespace {

const QString LoginBody =
    u"Your Internet Supervisor requires you to login within a time limit to continue:"_s;

} // namespace

class TestDesktopNotified : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NotificationServerMock> m_server;

    static bool hidden(DesktopRig& rig) { return !rig.window().isVisible() || rig.window().isMinimized(); }

    // A program in the tray whose users must log in within a countdown, told through the server.
    void startInTheTray(DesktopRig& rig, int secondLengthMs)
    {
        rig.markNotFirstRun();
        UserStore users(rig.settings);
        users.saveUserPassword(UserStore::Supervisor, u"boss"_s);
        users.saveUserPassword(u"Ann"_s, u"ann"_s);
        UsersSettings(rig.settings).setIdentificationRequired(true);
        UsersSettings(rig.settings).setForceLogin(true);
        rig.beforeStart = [this](DesktopApplication& app) {
            app.setNotifications(std::make_unique<DesktopNotifications>(m_server->bus().bus()));
        };
        QVERIFY(rig.startProgram());
        rig.app().users().login().setSecondLength(secondLengthMs);
        QVERIFY(hidden(rig));
    }

private slots:
    void init()
    {
        QString skip;
        QString problem;
        m_server = NotificationServerMock::started(&skip, &problem);
        if (!skip.isEmpty()) {
            QSKIP(qPrintable(skip));
        }
        QVERIFY2(m_server, qPrintable(problem));
    }

    void cleanup() { m_server.reset(); }

    // Going online with nobody logged in: the countdown comes as one notification, changed in place
    // each second, with the login dialog's buttons; each answer acts as the button would, and the
    // notification goes when the question ends.
    void theForcedLoginCountdownIsANotification_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("hangUpWhy");
        QTest::newRow("Log In opens the dialog")
            << LoginController::LogInKey << true << u"Ann"_s << QString();
        QTest::newRow("Disconnect") << LoginController::DisconnectKey << false << u"World"_s << QString();
        QTest::newRow("the countdown runs out")
            << QString() << false << u"World"_s << u"Nobody logged in within the time limit."_s;
    }

    void theForcedLoginCountdownIsANotification()
    {
        QFETCH(QString, action);
        QFETCH(bool, online);
        QFETCH(QString, user);
        QFETCH(QString, hangUpWhy);
        DesktopRig rig;
        // Seconds long enough for an answer to come first where one is given.
        startInTheTray(rig, action.isEmpty() ? 50 : 1000);
        if (QTest::currentTestFailed()) {
            return;
        }

        int secondsShownInTheDialog = -1;
        bool windowShownForTheDialog = false;
        QTimer person;
        connect(&person, &QTimer::timeout, this, [&] {
            if (auto* login = qobject_cast<LoginDialog*>(QApplication::activeModalWidget());
                login && login->isVisible() && secondsShownInTheDialog < 0) {
                windowShownForTheDialog = !hidden(rig);
                secondsShownInTheDialog =
                    login->findChild<QLabel*>(u"lblLabels_3"_s)->text().section(u' ', 0, 0).toInt();
                login->findChild<QLineEdit*>(u"txtUser"_s)->setText(u"Ann"_s);
                login->findChild<QLineEdit*>(u"txtPassword"_s)->setText(u"ann"_s);
                QTimer::singleShot(0, login->findChild<QPushButton*>(u"cmdOK"_s), &QPushButton::click);
                return;
            }
            // The monitor's second, which finds a hung-up line gone.
            if (rig.app().core().monitor().isOnline() && !rig.network.fileShowsConnected()) {
                rig.tickAfter(1);
                return;
            }
            if (!action.isEmpty() && m_server->shown().size() == 1) {
                m_server->pressAction(1, action);
                action.clear();
            }
        });
        person.start(20);
        // A hang-up waits on the clock for the line to go.
        MockClockDriver driver(rig.clock);
        driver.start();
        rig.network.connect(DesktopRig::HomeIsp);
        // The forced login runs inside this tick, as it would under the monitor's.
        rig.tickAfter(1);
        person.stop();

        const QList<NotificationServerMock::Shown> shown = m_server->shown();
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.first().summary, u"Taviro User Login"_s);
        QCOMPARE(shown.first().body, LoginBody + u"\n30 Seconds Until Disconnection"_s);
        QCOMPARE(shown.first().actions, (QStringList{LoginController::LogInKey, u"Log In"_s,
                                                     LoginController::DisconnectKey, u"Disconnect"_s}));
        QVERIFY(NotificationServerMock::waitFor([&] { return m_server->closed().contains(1u); }));
        QCOMPARE(rig.network.fileShowsConnected(), online);
        QCOMPARE(rig.app().core().supervision().currentUser(), user);
        QVERIFY(hidden(rig));
        if (online) {
            // The dialog took the countdown over where it stood.
            QVERIFY(windowShownForTheDialog);
            QVERIFY2(secondsShownInTheDialog > 0 && secondsShownInTheDialog <= 30,
                     qPrintable(QString::number(secondsShownInTheDialog)));
            return;
        }
        // Every update replaced the first; the hang-up is told in a notification of its own.
        QList<NotificationServerMock::Shown> countdown{shown.first()};
        QList<NotificationServerMock::Shown> others;
        for (qsizetype index = 1; index < shown.size(); ++index) {
            (shown.at(index).replacesId == 1u ? countdown : others).append(shown.at(index));
        }
        if (hangUpWhy.isEmpty()) {
            QCOMPARE(countdown.size(), 1);
        } else {
            QCOMPARE(countdown.last().body, LoginBody + u"\n0 Seconds Until Disconnection"_s);
        }
        QCOMPARE(others.size(), 1);
        const NotificationServerMock::Shown told = others.first();
        QCOMPARE(told.replacesId, 0u);
        QCOMPARE(told.summary, u"Taviro Disconnected"_s);
        QCOMPARE(told.body, hangUpWhy.isEmpty() ? u"Taviro has disconnected Home ISP."_s
                                                : u"Taviro has disconnected Home ISP.\n"_s + hangUpWhy);
        QVERIFY(told.actions.isEmpty());
    }

    // A data limit passed with "HangupIfUsed": the hang-up is told, with the limit it passed.
    void aHangUpOverALimitIsTold()
    {
        DesktopRig rig;
        rig.markNotFirstRun();
        writeAccountSettings(rig.settings, DesktopRig::HomeIsp, {u"0LimitData=1"_s, u"HangupIfUsed=1"_s});
        rig.beforeStart = [this](DesktopApplication& app) {
            app.setNotifications(std::make_unique<DesktopNotifications>(m_server->bus().bus()));
        };
        QVERIFY(rig.startProgram());
        // The warning's question is answered with Continue as soon as it shows.
        QTimer person;
        connect(&person, &QTimer::timeout, this, [&] {
            const QList<NotificationServerMock::Shown> shown = m_server->shown();
            if (!shown.isEmpty() && !shown.last().actions.isEmpty()) {
                m_server->pressAction(uint(shown.size()), u"continue"_s);
            }
        });
        person.start(20);
        MockClockDriver driver(rig.clock);
        driver.start();
        rig.network.connect(DesktopRig::HomeIsp);
        rig.tickAfter(1);
        rig.network.setCounters(3 * 1024 * 1024, 0);
        for (int second = 0; second < 12 && rig.network.fileShowsConnected(); ++second) {
            rig.tickAfter(1);
        }
        person.stop();
        QVERIFY(!rig.network.fileShowsConnected());
        QStringList told;
        QVERIFY(NotificationServerMock::waitFor([&] {
            told.clear();
            for (const NotificationServerMock::Shown& shown : m_server->shown()) {
                if (shown.summary == u"Taviro Disconnected"_s) {
                    told.append(shown.body);
                }
            }
            return !told.isEmpty();
        }));
        QCOMPARE(
            told,
            QStringList{u"Taviro has disconnected Home ISP.\nYou have exceeded your Session Data Limit!"_s});
    }
};

QTEST_MAIN(TestDesktopNotified)
#include "tst_desktopnotified.moc"
