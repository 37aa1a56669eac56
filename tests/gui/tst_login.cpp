// The login dialog over the program without windows on a simulated connection: the forced login
// and its countdown, a login during a session, and the supervisor prompt.
#include "MockClockDriver.h"
#include "MonitorRig.h"
#include "net/ConnectionLayer.h"
#include "storage/settings/UsersSettings.h"
#include "users/DesktopLoginGate.h"
#include "users/LoginController.h"
#include "users/LoginDialog.h"
#include "users/UserStore.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace taviro;
using namespace Qt::StringLiterals;

namespace {

// Every rig starts on this date at 10:00:00, so history rows are looked up by Today and a time of
// day.
const QDate Today(2026, 3, 14);

// The monitor's once-a-second tick, which goes on under a modal dialog; each tick is a second of
// the mock clock.
class Ticker
{
public:
    // The timer fires every 10 ms of real time, and each firing moves the rig on by one second. A
    // countdown in mock seconds therefore runs out quickly, even while a modal dialog's own event
    // loop is running. The rig is captured by reference, so it must outlive the Ticker.
    explicit Ticker(MonitorRig& rig)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [&rig] { rig.tickAfter(1); });
        m_timer.start(10);
    }

private:
    // Owned by the Ticker, so the ticks stop when a test's Ticker goes out of scope.
    QTimer m_timer;
};

// The user name is written only when its field is editable. The supervisor prompt locks the name,
// so callers pass an empty name there. Clicking OK submits the attempt straight away.
void type(LoginDialog* dialog, const QString& name, const QString& password)
{
    auto* user = dialog->findChild<QLineEdit*>(u"txtUser"_s);
    if (!user->isReadOnly()) {
        user->setText(name);
    }
    dialog->findChild<QLineEdit*>(u"txtPassword"_s)->setText(password);
    dialog->findChild<QPushButton*>(u"cmdOK"_s)->click();
}

} // namespace

// Each test builds its own rig and login controller through setUpRig, and cleanup drops both.
class TestLogin : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<MonitorRig> m_rig;
    std::unique_ptr<LoginController> m_login;

    // Stores the user john with password pw, sets forced login as asked, and switches users on. It
    // installs a DesktopLoginGate over the controller, so going online runs the login. The
    // controller's hang-up callback hangs the core up quietly. Its second length is cut to 5 here,
    // and one test raises it again.
    void setUpRig(bool forceLogin)
    {
        m_rig = std::make_unique<MonitorRig>(QDateTime(Today, QTime(10, 0, 0)));
        UserStore(*m_rig->settings).saveUserPassword(u"john"_s, u"pw"_s);
        UsersSettings(*m_rig->settings).setForceLogin(forceLogin);
        m_rig->app().supervision().setUsersEnabled(true);
        Application& core = m_rig->app();
        m_login = std::make_unique<LoginController>(core, m_rig->prompts,
                                                    [&core](const QString& why) { core.hangUpQuietly(why); });
        m_login->setSecondLength(5);
        core.hooks().setLogin(std::make_unique<DesktopLoginGate>(*m_login, *m_rig->settings, nullptr));
    }

private slots:
    void cleanup()
    {
        m_rig.reset();
        m_login.reset();
    }

    // Nobody answers the forced login, and the Ticker drives its countdown to zero. The line is
    // hung up, the session stays with World, and the dialog is gone afterwards. In the countdown
    // the cancel button reads Disconnect, and the dialog stays on top.
    void countdownToZeroHangsUpAndClosesOnceTheLineIsDown()
    {
        setUpRig(true);
        LoginDialog* shown = nullptr;
        QString caption;
        connect(m_login.get(), &LoginController::dialogOpened, this, [&](LoginDialog* dialog) {
            shown = dialog;
            caption = dialog->findChild<QPushButton*>(u"cmdCancel"_s)->text();
            QVERIFY(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            QVERIFY(dialog->countsDown());
        });
        MockClockDriver driver(m_rig->clock);
        driver.start();
        Ticker ticker(*m_rig);
        m_rig->network.connect(MonitorRig::Account);
        m_rig->tickAfter(0); // goes online; returns once the login is over
        QVERIFY(shown);
        QCOMPARE(caption, u"Disconnect"_s);
        QVERIFY(!m_rig->app().monitor().isOnline());
        QVERIFY(!m_rig->app().connection().isConnected());
        QCOMPARE(m_rig->app().supervision().currentUser(), u"World"_s);
        QCOMPARE(m_login->openDialog(), nullptr);
    }

    // The handler drops the line as soon as the dialog opens. The dialog closes with the line, and
    // no error is reported.
    void lineDroppedDuringTheCountdownClosesTheDialog()
    {
        setUpRig(true);
        m_login->setSecondLength(200); // 6 seconds in all: the drop comes well before
        bool asked = false;
        connect(m_login.get(), &LoginController::dialogOpened, this, [&](LoginDialog*) {
            asked = true;
            m_rig->network.disconnect();
        });
        Ticker ticker(*m_rig);
        m_rig->network.connect(MonitorRig::Account);
        m_rig->tickAfter(0);
        QVERIFY(asked);
        QVERIFY(!m_rig->app().monitor().isOnline());
        QCOMPARE(m_login->openDialog(), nullptr);
        QCOMPARE(m_rig->prompts.errorReports(), 0);
    }

    // A forced login without a countdown is cancelled, and 90 mock seconds pass, so the clock
    // reads 10:01:30. A manual login then follows as JOHN. The stored name john is matched, and
    // the user is shown as John. The history is split at the login time: World's row from 10:00:00
    // ends at 10:01:30, and John's row starts there.
    void loginDuringASessionSplitsTheHistoryAtTheLoginTime()
    {
        setUpRig(false);
        // The forced login without a countdown, cancelled: the session stays with World.
        connect(m_login.get(), &LoginController::dialogOpened, this, [](LoginDialog* dialog) {
            QVERIFY(!dialog->countsDown());
            dialog->findChild<QPushButton*>(u"cmdCancel"_s)->click();
        });
        m_rig->network.connect(MonitorRig::Account);
        m_rig->tickAfter(0);
        m_rig->tickFor(90);
        // Drops every connection from the controller to this test object, so the cancelling
        // handler does not also answer the second dialog.
        m_login->disconnect(this);
        connect(m_login.get(), &LoginController::dialogOpened, this,
                [](LoginDialog* dialog) { type(dialog, u"JOHN"_s, u"pw"_s); });
        QVERIFY(m_login->run(LoginController::Purpose::Login, false)); // at 10:01:30
        m_rig->tickFor(30);
        QCOMPARE(m_rig->app().supervision().currentUser(), u"John"_s);
        const auto before = m_rig->row(Today, QTime(10, 0, 0));
        const auto after = m_rig->row(Today, QTime(10, 1, 30));
        QVERIFY(before && after);
        QCOMPARE(before->User, u"World"_s);
        QCOMPARE(before->TimeLogOff, QTime(10, 1, 30));
        QCOMPARE(after->User, u"John"_s);
    }

    // No supervisor password is stored, so any entry is refused. The single attempt gives one
    // invalid-password prompt, and the cancel ends the run with false.
    void supervisorPromptRefusesEverythingWithoutAStoredPassword()
    {
        setUpRig(false);
        int attempts = 0;
        connect(m_login.get(), &LoginController::dialogOpened, this, [&](LoginDialog* dialog) {
            QVERIFY(dialog->nameLocked());
            type(dialog, QString(), u"anything"_s);
            ++attempts;
            dialog->findChild<QPushButton*>(u"cmdCancel"_s)->click();
        });
        QVERIFY(!m_login->run(LoginController::Purpose::SupervisorPassword, false));
        QCOMPARE(attempts, 1);
        QCOMPARE(m_rig->prompts.count(u"You have entered an invalid Supervisor password"_s), 1);
        QVERIFY(!m_rig->app().supervision().supervisorConfirmed());
    }

    // The supervisor password is Boss. After six wrong guesses in a row, the wait label shows and
    // OK is disabled, and only five invalid prompts appear. The password is changed to Boss and
    // the mock clock advances by one second. The held attempt is then checked by itself and
    // succeeds, so run returns true.
    void wrongPasswordsInARowShowTheWaitInTheDialog()
    {
        setUpRig(false);
        UserStore(*m_rig->settings).saveUserPassword(u"supervisor"_s, u"Boss"_s);
        QString waitText;
        connect(m_login.get(), &LoginController::dialogOpened, this, [&](LoginDialog* dialog) {
            for (int attempt = 0; attempt < 6; ++attempt) {
                type(dialog, QString(), u"guess"_s);
            }
            auto* wait = dialog->findChild<QLabel*>(u"lblWait"_s);
            waitText = wait->isVisible() ? wait->text() : QString();
            QVERIFY(!dialog->findChild<QPushButton*>(u"cmdOK"_s)->isEnabled());
            // Once the wait is over the held attempt is checked by itself.
            dialog->findChild<QLineEdit*>(u"txtPassword"_s)->setText(u"Boss"_s);
            m_rig->clock.advanceSeconds(1);
        });
        QVERIFY(m_login->run(LoginController::Purpose::SupervisorPassword, false));
        // The wait shown after the sixth guess is one second long.
        QVERIFY2(waitText.contains("1 second"_L1), qPrintable(waitText));
        QCOMPARE(m_rig->prompts.count(u"invalid Supervisor password"_s), 5);
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
