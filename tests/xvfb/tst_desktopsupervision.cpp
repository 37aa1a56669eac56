// The desktop program with users identified, under a real X server, answered as a person would:
// through its dialogs as they open.
#include "AccountRows.h"
#include "DesktopRig.h"

#include "MockClockDriver.h"
#include "limits/UsageLimitDialog.h"
#include "qtprompts/InputBox.h"
#include "storage/settings/OptionsSettings.h"
#include "storage/settings/UserPermissionSettings.h"
#include "storage/settings/UsersSettings.h"
#include "users/LoginDialog.h"
#include "users/UserStore.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace taviro;
using namespace Qt::StringLiterals;

namespace {

// Answers every dialog that opens: message boxes with OK (their texts kept), the supervisor's
// prompt with the password.
class DialogAnswerer : public QObject
{
public:
    explicit DialogAnswerer(const QString& password)
        : m_password(password)
    {
        connect(&m_poll, &QTimer::timeout, this, &DialogAnswerer::answer);
        m_poll.start(20);
    }

    QStringList messages;
    int supervisorPrompts = 0;

private:
    void answer()
    {
        QWidget* dialog = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(dialog); box && box->isVisible()) {
            messages.append(box->text());
            box->done(QMessageBox::Ok);
        } else if (auto* login = qobject_cast<LoginDialog*>(dialog); login && login->isVisible()) {
            ++supervisorPrompts;
            login->findChild<QLineEdit*>(u"txtPassword"_s)->setText(m_password);
            login->findChild<QPushButton*>(u"cmdOK"_s)->click();
        }
    }

    QString m_password;
    QTimer m_poll;
};

// Plays a person at the keyboard through every dialog the program opens: logs Ann in when asked
// who is there, answers the usage-limit dialog as told, types `supervisorPassword` for the
// supervisor, and counts the login dialogs that open while the line is down.
class SessionPlayer : public QObject
{
public:
    SessionPlayer(const QString& limitButton, const QString& supervisorPassword, bool loginAtStart,
                  std::function<bool()> online)
        : m_limitButton(limitButton)
        , m_loginAtStart(loginAtStart)
        , m_supervisorPassword(supervisorPassword)
        , m_online(std::move(online))
    {
        connect(&m_poll, &QTimer::timeout, this, &SessionPlayer::answer);
        m_poll.start(20);
    }

    int loginsWhileOffline = 0;
    int limitDialogs = 0;
    QStringList messages;

private:
    // From the event loop rather than from this poll: the dialog that the press opens is answered
    // by the poll too.
    static void press(QPushButton* button) { QTimer::singleShot(0, button, &QPushButton::click); }

    void answer()
    {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible()) {
            return;
        }
        if (dialog == m_answered) {
            // Still open after the answer (a wrong password): the person gives up.
            if (auto* login = qobject_cast<LoginDialog*>(dialog); login && login->nameLocked()) {
                press(login->findChild<QPushButton*>(u"cmdCancel"_s));
            }
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            messages.append(box->text());
            box->done(QMessageBox::Ok);
        } else if (auto* limit = qobject_cast<UsageLimitDialog*>(dialog)) {
            ++limitDialogs;
            m_answered = limit;
            if (!m_limitButton.isEmpty()) {
                press(limit->findChild<QPushButton*>(m_limitButton));
            }
        } else if (auto* login = qobject_cast<LoginDialog*>(dialog)) {
            m_answered = login;
            if (login->nameLocked()) {
                login->findChild<QLineEdit*>(u"txtPassword"_s)->setText(m_supervisorPassword);
            } else {
                if (!m_online()) {
                    ++loginsWhileOffline;
                    if (!m_loginAtStart && loginsWhileOffline == 1) {
                        press(login->findChild<QPushButton*>(u"cmdCancel"_s));
                        return;
                    }
                }
                login->findChild<QLineEdit*>(u"txtUser"_s)->setText(u"Ann"_s);
                login->findChild<QLineEdit*>(u"txtPassword"_s)->setText(u"ann"_s);
            }
            press(login->findChild<QPushButton*>(u"cmdOK"_s));
        }
    }

    QString m_limitButton;
    bool m_loginAtStart = true;
    QString m_supervisorPassword;
    std::function<bool()> m_online;
    QPointer<QWidget> m_answered;
    QTimer m_poll;
};

} // namespace

class TestDesktopSupervision : public QObject
{
    Q_OBJECT

private slots:
    // A month after the last removal, the reminder at start asks for the supervisor, then the age,
    // and removes the old rows.
    void theMonthlyRemovalReminderAsksTheSupervisorThenTheAge()
    {
        DesktopRig rig;
        rig.markNotFirstRun();
        UserStore(rig.settings).saveUserPassword(UserStore::Supervisor, u"boss"_s);
        UsersSettings(rig.settings).setIdentificationRequired(true);
        OptionsSettings(rig.settings).setLastRemoveObs(QDate(2026, 1, 10));
        DialogAnswerer answerer(u"boss"_s);
        InputBox::setNextAnswer(u"1"_s);
        QVERIFY(rig.startProgram());
        QCOMPARE(answerer.supervisorPrompts, 1);
        QVERIFY(InputBox::lastPrompt().contains("Enter the age (in months)"_L1));
        QVERIFY(answerer.messages.value(0).contains("you must supply the Supervisor password"_L1));
        QVERIFY(answerer.messages.value(1).startsWith("Obsolete records from"_L1));
        QCOMPARE(OptionsSettings(rig.settings).lastRemoveObs(), rig.clock.now().date());
    }

    // Ann may go online from 07:00 to 09:00 only; at 10:00 she logs in and connects, is refused
    // and hung up (by her answer, by the countdown, or after a wrong supervisor password). Once the
    // line is down nobody asks who is there until the next connection.
    void noLoginOpensOfflineAfterARefusedUserWasHungUp_data()
    {
        QTest::addColumn<QString>("limitButton");
        QTest::addColumn<QString>("supervisorPassword");
        QTest::addColumn<bool>("loginAtStart");
        QTest::newRow("Disconnect") << u"cmdUsage_1"_s << u"boss"_s << true;
        QTest::newRow("the countdown runs out") << QString() << u"boss"_s << true;
        QTest::newRow("Continue, a wrong supervisor password") << u"cmdUsage_0"_s << u"wrong"_s << true;
        QTest::newRow("forced login online, Disconnect") << u"cmdUsage_1"_s << u"boss"_s << false;
        QTest::newRow("forced login online, the countdown runs out") << QString() << u"boss"_s << false;
    }

    void noLoginOpensOfflineAfterARefusedUserWasHungUp()
    {
        QFETCH(QString, limitButton);
        QFETCH(QString, supervisorPassword);
        QFETCH(bool, loginAtStart);
        DesktopRig rig;
        rig.markNotFirstRun();
        UserStore users(rig.settings);
        users.saveUserPassword(UserStore::Supervisor, u"boss"_s);
        users.saveUserPassword(u"Ann"_s, u"ann"_s);
        UserPermissions morning;
        morning.enforced = {true, false};
        morning.times = {QTime(7, 0), QTime(9, 0), QTime(20, 0), QTime(22, 0)};
        UserPermissionSettings(rig.settings, u"Ann"_s).write(morning);
        UsersSettings(rig.settings).setIdentificationRequired(true);
        UsersSettings(rig.settings).setForceLogin(true);
        SessionPlayer player(limitButton, supervisorPassword, loginAtStart,
                             [&rig] { return rig.app().core().monitor().isOnline(); });
        QVERIFY(rig.startProgram());
        const int loginsAtStart = player.loginsWhileOffline;

        MockClockDriver driver(rig.clock);
        driver.start();
        rig.network.connect(DesktopRig::HomeIsp);
        rig.tickAfter(1);
        for (int second = 0; second < 60 && rig.app().core().monitor().isOnline(); ++second) {
            rig.tickAfter(1);
        }
        QVERIFY(!rig.app().core().monitor().isOnline());
        for (int second = 0; second < 30; ++second) {
            rig.tickAfter(1);
            QTest::qWait(30);
        }
        QVERIFY(player.limitDialogs >= 1);
        QCOMPARE(player.loginsWhileOffline - loginsAtStart, 0);
    }
};

QTEST_MAIN(TestDesktopSupervision)
#include "tst_desktopsupervision.moc"
