// Options of the desktop program as the system service's client: the service runs as root on a
// private system bus; the window asks for the supervisor's password, reads the service's settings
// and sends each change to it. With TAVIRO_SCREENSHOTS set to a folder, the window is saved there.
#include "SystemClientDesktop.h"

#include "base/FigureTexts.h"
#include "limits/UsageLimitDialog.h"
#include "options/OptionsController.h"
#include "options/OptionsDialog.h"
#include "users/AddUserDialog.h"
#include "users/LoginDialog.h"
#include "users/ServiceLoginController.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <csignal>

using namespace taviro;
using namespace Qt::StringLiterals;

namespace {

constexpr quint64 Megabyte = 1048576;
using Kind = MainWindow::FigureKind;

// The supervisor at the keyboard: cancels the password's prompt or types the password, adds Bob
// in the Add User dialog, answers every message box with OK and the usage-limit dialog with
// Continue.
class Supervisor : public QObject
{
public:
    Supervisor()
    {
        connect(&m_poll, &QTimer::timeout, this, &Supervisor::answer);
        m_poll.start(20);
    }

    static inline const QString newUser = QStringLiteral("Bob");
    static inline const QString newUserPassword = QStringLiteral("bob-pw");
    bool cancelPrompt = false;
    int prompts = 0;
    QStringList messages;

private:
    void answer()
    {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible() || dialog == m_answered) {
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            messages.append(box->text());
            box->done(QMessageBox::Ok);
            return;
        }
        if (auto* limit = qobject_cast<UsageLimitDialog*>(dialog)) {
            m_answered = dialog;
            QTimer::singleShot(0, limit->findChild<QPushButton*>(u"cmdUsage_0"_s), &QPushButton::click);
            return;
        }
        if (auto* addUser = qobject_cast<AddUserDialog*>(dialog)) {
            m_answered = dialog;
            addUser->findChild<QLineEdit*>(u"txtUser"_s)->setText(newUser);
            addUser->findChild<QLineEdit*>(u"txtPassword_0"_s)->setText(newUserPassword);
            addUser->findChild<QLineEdit*>(u"txtPassword_1"_s)->setText(newUserPassword);
            QTimer::singleShot(0, addUser->findChild<QPushButton*>(u"cmdOK"_s), &QPushButton::click);
            return;
        }
        auto* login = qobject_cast<LoginDialog*>(dialog);
        if (!login || !login->nameLocked()) {
            return;
        }
        m_answered = dialog;
        ++prompts;
        login->findChild<QLineEdit*>(u"txtPassword"_s)->setText(SystemServiceRig::SupervisorPassword);
        QPushButton* button = login->findChild<QPushButton*>(cancelPrompt ? u"cmdCancel"_s : u"cmdOK"_s);
        QTimer::singleShot(0, button, &QPushButton::click);
    }

    QPointer<QWidget> m_answered;
    QTimer m_poll;
};

void type(QLineEdit* field, const QString& text)
{
    field->selectAll();
    QTest::keyClicks(field, text);
    emit field->editingFinished();
}

} // namespace

class TestSystemClientOptions : public QObject
{
    Q_OBJECT

private slots:
    // A cancelled password opens nothing; with the password, a session's data limit typed in the
    // window reaches the service's settings while the window is open, and the service's remaining
    // figure, shown in the main window, follows it; a user added on Define Users is the service's,
    // and the page's Login button opens the service's login with the chosen user filled in.
    void aLimitChangedInOptionsReachesTheService()
    {
        const QString reason = SystemServiceRig::unavailableReason();
        if (!reason.isEmpty()) {
            QSKIP(qPrintable(reason));
        }
        SystemServiceRig rig(QStringLiteral(TAVIRO_BINARY));
        rig.defineUsers(false);
        rig.network().connect(SystemServiceRig::Account);
        QString problem;
        QVERIFY2(rig.start(&problem), qPrintable(problem));

        Supervisor supervisor;
        SystemClientDesktop client(rig);
        DesktopApplication* desktop = &client.program();
        QVERIFY(desktop->start());
        QVERIFY(desktop->isServiceClient());
        MainWindow& window = desktop->window();
        rig.network().setCounters(3 * Megabyte, 0);
        QTRY_COMPARE_WITH_TIMEOUT(window.figure(0, Kind::CurrentData), dataText(3.0), 30'000);
        QVERIFY(!window.isRemainingOver(0, Kind::RemainingData));

        OptionsController& options = desktop->options();
        int opened = 0;
        bool storedWhileOpen = false;
        bool listedAlice = false;
        bool listedBob = false;
        QString loginFilledIn = u"(no login dialog)"_s;
        connect(desktop->serviceLogin(), &ServiceLoginController::dialogOpened, this,
                [&](LoginDialog* login) {
                    if (!login->nameLocked()) {
                        loginFilledIn = login->userName();
                        login->findChild<QPushButton*>(u"cmdCancel"_s)->click();
                    }
                });
        const auto serviceLimit = [&rig] {
            return SettingsStore(rig.profile() + u"/settings.db"_s, SettingsStore::Access::ReadOnly)
                .readSetting(SystemServiceRig::Account, u"0LimitData"_s);
        };
        connect(&options, &OptionsController::dialogOpened, this, [&](OptionsDialog* dialog) {
            ++opened;
            auto* accounts = dialog->findChild<QComboBox*>(u"cmbAccount"_s);
            accounts->setCurrentIndex(accounts->findText(SystemServiceRig::Account));
            emit accounts->activated(accounts->currentIndex());
            type(dialog->findChild<QLineEdit*>(u"txtLimitData_0"_s), u"1"_s);
            storedWhileOpen = QTest::qWaitFor([&] { return serviceLimit() == u"1"_s; }, 10'000);
            auto* tabs = dialog->findChild<QTabWidget*>(u"sstOptions"_s);
            tabs->setCurrentIndex(1);
            SystemClientDesktop::screenshot(u"system-client-options.png"_s, *dialog);
            tabs->setCurrentIndex(0);
            // The service's users, and one added through it.
            auto* users = dialog->findChild<QListWidget*>(u"lstUsers"_s);
            listedAlice = !users->findItems(u"Alice"_s, Qt::MatchFixedString).isEmpty();
            dialog->findChild<QPushButton*>(u"cmdUsers_0"_s)->click();
            listedBob = !users->findItems(Supervisor::newUser, Qt::MatchFixedString).isEmpty();
            users->setCurrentItem(users->findItems(u"Alice"_s, Qt::MatchFixedString).value(0));
            dialog->findChild<QPushButton*>(u"cmdUsers_3"_s)->click();
            SystemClientDesktop::screenshot(u"system-client-users.png"_s, *dialog);
            dialog->findChild<QPushButton*>(u"cmdClose"_s)->click();
        });
        auto* optionsButton = window.findChild<QToolButton*>(u"options"_s);
        QVERIFY(optionsButton->isEnabled());

        // The prompt cancelled: no window, nothing changed.
        supervisor.cancelPrompt = true;
        QVERIFY(!options.open());
        QCOMPARE(supervisor.prompts, 1);
        QCOMPARE(opened, 0);
        QCOMPARE(serviceLimit(), u"0"_s);

        supervisor.cancelPrompt = false;
        optionsButton->click();
        QCOMPARE(supervisor.prompts, 2);
        QCOMPARE(opened, 1);
        QVERIFY(storedWhileOpen);
        QCOMPARE(serviceLimit(), u"1"_s);
        QVERIFY2(supervisor.messages.isEmpty(), qPrintable(supervisor.messages.join(u'\n')));
        QVERIFY(listedAlice);
        QVERIFY(listedBob);
        QCOMPARE(loginFilledIn, u"Alice"_s);
        const Answer bobLogsIn = rig.call(u"LogIn"_s, {Supervisor::newUser, Supervisor::newUserPassword});
        QVERIFY2(bobLogsIn.ok(), qPrintable(bobLogsIn.all()));
        // 3 MB used of 1 MB allowed: the service's remaining amount is below nothing now.
        QTRY_VERIFY_WITH_TIMEOUT(window.isRemainingOver(0, Kind::RemainingData), 30'000);
        const Answer status = rig.call(u"Status"_s, {QString()});
        QVERIFY2(status.output.contains(u"\"bytes\": 1048576"_s), qPrintable(status.all()));

        QCOMPARE(desktop->requestExit(ExitReason::CloseBox), ExitDecision::End);
        client.end();
        QCOMPARE(rig.program().endWith(SIGTERM), 0);
    }
};

QTEST_MAIN(TestSystemClientOptions)
#include "tst_systemclientoptions.moc"
