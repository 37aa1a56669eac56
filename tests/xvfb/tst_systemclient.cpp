// The desktop program as the client of the system service: the service runs as root on a private
// system bus, and the program, started with that bus as its system bus, is answered through its
// dialogs as a person would. With TAVIRO_SCREENSHOTS set to a folder, the window is saved there.
#include "SystemClientDesktop.h"

#include "base/FigureTexts.h"
#include "database/DatabaseMenu.h"
#include "limits/UsageLimitDialog.h"
#include "main/SystemClientController.h"
#include "reports/ReportHtml.h"
#include "reports/UsageQuery.h"
#include "reports/UsageQueryFrame.h"
#include "reports/UsageReportFrame.h"
#include "storage/settings/UserPermissionSettings.h"
#include "storage/usagelog/UsageLog.h"
#include "users/LoginDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <csignal>

using namespace taviro;
using namespace Qt::StringLiterals;

namespace {

constexpr quint64 Megabyte = 1048576;
using Kind = MainWindow::FigureKind;

// A person at the keyboard: OK to every message (their texts kept), Continue to the usage-limit
// dialog, Alice's name with a wrong password and then the right one in the login dialog, and the
// supervisor's password when it is asked for.
class Person : public QObject
{
public:
    Person()
    {
        connect(&m_poll, &QTimer::timeout, this, &Person::answer);
        m_poll.start(20);
    }

    QStringList messages;
    int limitDialogs = 0;
    int loginAttempts = 0;
    int supervisorPrompts = 0;

private:
    static void press(QPushButton* button) { QTimer::singleShot(0, button, &QPushButton::click); }

    void answer()
    {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible()) {
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            messages.append(box->text());
            box->done(QMessageBox::Ok);
            m_answered = nullptr;
            return;
        }
        if (dialog == m_answered) {
            return;
        }
        m_answered = dialog;
        if (auto* limit = qobject_cast<UsageLimitDialog*>(dialog)) {
            ++limitDialogs;
            press(limit->findChild<QPushButton*>(u"cmdUsage_0"_s));
        } else if (auto* login = qobject_cast<LoginDialog*>(dialog)) {
            auto* password = login->findChild<QLineEdit*>(u"txtPassword"_s);
            if (login->nameLocked()) {
                ++supervisorPrompts;
                password->setText(SystemServiceRig::SupervisorPassword);
            } else {
                login->findChild<QLineEdit*>(u"txtUser"_s)->setText(u"Alice"_s);
                password->setText(loginAttempts++ == 0 ? u"a guess"_s : SystemServiceRig::UserPassword);
            }
            press(login->findChild<QPushButton*>(u"cmdOK"_s));
        }
    }

    QPointer<QWidget> m_answered;
    QTimer m_poll;
};

} // namespace

class TestSystemClient : public QObject
{
    Q_OBJECT

private slots:
    // Figures arrive from the service, the login and the hang-up go to it, its usage-limit and
    // supervisor questions are answered from the dialogs, and the program's end leaves it as it was.
    void theWindowWorksThroughTheService()
    {
        const QString reason = SystemServiceRig::unavailableReason();
        if (!reason.isEmpty()) {
            QSKIP(qPrintable(reason));
        }
        SystemServiceRig rig(QStringLiteral(TAVIRO_BINARY));
        rig.defineUsers(false);
        // Alice may use a second a day: once she is logged in the service asks about her limit.
        UserPermissions permissions;
        permissions.usageLimit = 1 / 3600.0;
        QVERIFY(UserPermissionSettings(rig.settings(), u"Alice"_s).write(permissions));
        const QString logPath = rig.profile() + u"/Taviro3.mdb"_s;
        const QString key = u"Rb8Vq-Ge"_s;
        const QDate today = QDate::currentDate();
        {
            UsageLog log;
            log.open(logPath, key);
            QList<SessionRow> rows;
            // Before today, for the statistics: more rows than a page of the copy, over more than a
            // year, two accounts and users.
            for (int i = 0; i < 2500; ++i) {
                SessionRow row;
                row.Date = today.addDays(-1 - i / 6);
                row.TimeLogOn = QTime(1 + (i % 6) * 3, i % 60);
                row.TotalSessionTime = 0.1 + (i % 7) / 10.0;
                row.TotalSessionData = 1.5 * (i % 11);
                row.TimeLogOff = row.TimeLogOn.addSecs(qRound(*row.TotalSessionTime * 3600));
                row.ISPName = i % 4 ? SystemServiceRig::Account : u"Work"_s;
                row.User = i % 3 ? u"Alice"_s : u"World"_s;
                rows.append(row);
            }
            log.addRows(rows);
        }
        rig.network().connect(SystemServiceRig::Account);
        QString problem;
        QVERIFY2(rig.start(&problem), qPrintable(problem));

        // This person's own profile, and the private bus as the system bus.
        Person person;
        SystemClientDesktop client(rig);
        DesktopApplication* desktop = &client.program();
        TempProfile& own = client.own();
        QVERIFY(desktop->start());
        QVERIFY(desktop->isServiceClient());
        MainWindow& window = desktop->window();
        QVERIFY(window.isVisible());
        QVERIFY(window.findChild<QLabel*>(u"lblNotRecording"_s)
                    ->text()
                    .contains(SystemClientController::recordedBySystemServiceText()));
        QVERIFY(window.trayTip().contains(SystemClientController::recordedBySystemServiceText()));
        // Nothing of the profile's own was started: no lock, no log.
        QVERIFY(!QFile::exists(own.filePath(u"taviro.lock"_s)));
        QVERIFY(!QFile::exists(own.filePath(u"Taviro3.mdb"_s)));

        // The service's figures and session.
        rig.network().setCounters(3 * Megabyte, 0);
        QTRY_COMPARE_WITH_TIMEOUT(window.figure(0, Kind::CurrentData), dataText(3.0), 30'000);
        QTRY_COMPARE_WITH_TIMEOUT(window.findChild<QLineEdit*>(u"txtConnectionName"_s)->text(),
                                  SystemServiceRig::Account, 5'000);
        auto* disconnect = window.findChild<QPushButton*>(u"cmddisconnect"_s);
        QVERIFY(disconnect->isVisible() && disconnect->isEnabled());
        SystemClientDesktop::screenshot(u"system-client-online.png"_s, window);

        // "User...": the wrong password is the service's message, the right one logs Alice in.
        auto* user = window.findChild<QToolButton*>(u"user"_s);
        QTRY_VERIFY_WITH_TIMEOUT(user->isEnabled(), 10'000);
        user->click();
        QCOMPARE(person.loginAttempts, 2);
        QVERIFY(!person.messages.isEmpty());
        QCOMPARE(rig.currentUser(), u"Alice"_s);
        QTRY_COMPARE_WITH_TIMEOUT(window.activeUser(), u"Alice"_s, 10'000);

        // Over her limit: Continue in the usage-limit dialog, then the supervisor's password, and
        // she stays online.
        QTRY_VERIFY_WITH_TIMEOUT(person.limitDialogs >= 1, 60'000);
        QTRY_VERIFY_WITH_TIMEOUT(person.supervisorPrompts >= 1, 60'000);
        QTest::qWait(3000);
        QVERIFY(rig.network().fileShowsConnected());
        QCOMPARE(rig.currentUser(), u"Alice"_s);
        SystemClientDesktop::screenshot(u"system-client-alice.png"_s, window);

        // Disconnect and Connect are the service's.
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 10'000);
        disconnect->click();
        QTRY_VERIFY_WITH_TIMEOUT(!rig.network().fileShowsConnected(), 30'000);
        auto* connectButton = window.findChild<QPushButton*>(u"cmdConnect"_s);
        QTRY_VERIFY_WITH_TIMEOUT(connectButton->isVisible() && connectButton->isEnabled(), 10'000);
        SystemClientDesktop::screenshot(u"system-client-offline.png"_s, window);
        // The Usage Log tab lists the service's log, the session just ended first.
        const HistoryModel& history = desktop->controller().history();
        QTRY_VERIFY_WITH_TIMEOUT(history.rowCount() >= 1, 10'000);
        QCOMPARE(history.index(0, HistoryModel::AccountColumn).data().toString(), SystemServiceRig::Account);
        QCOMPARE(history.index(0, HistoryModel::UserColumn).data().toString(), u"Alice"_s);
        auto* tabs = window.findChild<QTabWidget*>(u"sstDetails"_s);
        tabs->setCurrentIndex(1);
        SystemClientDesktop::screenshot(u"system-client-history.png"_s, window);
        tabs->setCurrentIndex(0);
        window.setChosenEntry(SystemServiceRig::Account);
        connectButton->click();
        QTRY_VERIFY_WITH_TIMEOUT(rig.network().fileShowsConnected(), 30'000);
        // The new session begins with nobody logged in: the service asks, and Alice logs in again.
        const int logins = person.loginAttempts;
        QTRY_VERIFY_WITH_TIMEOUT(person.loginAttempts > logins, 30'000);
        QTRY_COMPARE_WITH_TIMEOUT(rig.currentUser(), u"Alice"_s, 30'000);
        // The running session's line is bold, as in the window's own history.
        QTableView* historyView = window.historyView();
        QTRY_VERIFY_WITH_TIMEOUT(historyView->model()->index(0, 0).data(Qt::FontRole).value<QFont>().bold(),
                                 30'000);
        QVERIFY(!historyView->model()->index(1, 0).data(Qt::FontRole).value<QFont>().bold());
        // A missed session is refused with the reason.
        window.findChild<QPushButton*>(u"cmdAddNew"_s)->click();
        QTRY_VERIFY_WITH_TIMEOUT(
            person.messages.contains(SystemClientController::missedSessionsRefusedText()), 10'000);

        // The DBase menu's Backup is the service's, after the supervisor's password; what would
        // change which log it keeps is not offered.
        DatabaseMenu& databaseMenu = desktop->databaseMenu().menu();
        QVERIFY(window.findChild<QToolButton*>(u"db"_s)->isEnabled());
        QVERIFY(databaseMenu.action(DatabaseMenu::Restore)->isEnabled());
        QVERIFY(databaseMenu.action(DatabaseMenu::RemoveObsolete)->isEnabled());
        QVERIFY(!databaseMenu.action(DatabaseMenu::Location)->isEnabled());
        QVERIFY(!databaseMenu.action(DatabaseMenu::OpenNew)->isEnabled());
        const QString backup = rig.profile() + u"/Taviro3.mdbackup"_s;
        const QDateTime backedUp = QFileInfo(backup).lastModified();
        QTest::qWait(1100);
        // Counted from here: Alice is over her limit, so the new session's own question may have
        // asked for the password a moment ago.
        const int prompts = person.supervisorPrompts;
        databaseMenu.action(DatabaseMenu::Backup)->trigger();
        QCOMPARE(person.supervisorPrompts, prompts + 1);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(backup).lastModified() > backedUp, 30'000);

        // The Statistics and Report tabs show the service's log (root's alone), read through the
        // bus into the program's private copy: the query and the exported report equal those of the
        // service's own file, also after the service has removed obsolete rows.
        StatisticsController& statistics = desktop->statistics();
        statistics.setFileOpener([](const QString&) {});
        QTemporaryDir exports;
        const QString exported = exports.filePath(u"report.htm"_s);
        statistics.setSavePathAsker([exported] { return exported; });
        // The lists come from the service's rows once they are read.
        auto* users = desktop->window().findChild<QComboBox*>(u"cmbQuery_2"_s);
        QTRY_VERIFY_WITH_TIMEOUT(users->findText(u"Alice"_s) >= 0, 60'000);

        const auto sameAsTheService = [&] {
            UsageLog service;
            service.openReadOnly(logPath, key);
            for (const auto& [calculation, field] :
                 {std::pair{0, 0}, std::pair{1, 4}, std::pair{3, 3}, std::pair{4, 2}}) {
                statistics.queryFrame().setChoices(calculation, field);
                statistics.calculate();
                QTRY_VERIFY_WITH_TIMEOUT(!statistics.runningJob(), 60'000);
                const QString shown = desktop->window().findChild<QLabel*>(u"lblQueryAns"_s)->text();
                QCOMPARE(shown, UsageQuery::calculate(service, statistics.queryFrame().request()).text);
            }
            QFile::remove(exported);
            statistics.exportReport();
            QTRY_VERIFY_WITH_TIMEOUT(!statistics.runningJob(), 60'000);
            QFile shown(exported);
            QVERIFY(shown.open(QIODevice::ReadOnly));
            const QString expected = exports.filePath(u"expected.htm"_s);
            QCOMPARE(ReportHtml::exportTo(service, statistics.reportFrame().request(), expected), QString());
            QFile wanted(expected);
            QVERIFY(wanted.open(QIODevice::ReadOnly));
            const QByteArray html = shown.readAll();
            QVERIFY(html.contains(SystemServiceRig::Account.toUtf8()));
            QCOMPARE(html, wanted.readAll());
        };
        sameAsTheService();
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY(statistics.reportFrame().request().account == SystemServiceRig::Account);
        window.findChild<QTabWidget*>(u"sstDetails"_s)->setCurrentIndex(2);
        SystemClientDesktop::screenshot(u"system-client-statistics.png"_s, window);
        if (!qEnvironmentVariableIsEmpty("TAVIRO_SCREENSHOTS")) {
            auto* databaseButton = window.findChild<QToolButton*>(u"db"_s);
            // Above its button, inside the picture of the window.
            DatabaseMenu& menu = desktop->databaseMenu().menu();
            menu.popup(databaseButton->mapToGlobal(
                QPoint(databaseButton->width() - menu.sizeHint().width(), -menu.sizeHint().height())));
            SystemClientDesktop::screenshot(u"system-client-database-menu.png"_s, window);
            menu.hide();
        }

        // The service removes the rows of over a year ago: the copy reads every row again.
        const Answer removed = rig.call(u"RemoveObsolete"_s, {today.addYears(-1).toString(Qt::ISODate),
                                                              SystemServiceRig::SupervisorPassword});
        QVERIFY2(removed.ok(), qPrintable(removed.all()));
        sameAsTheService();
        if (QTest::currentTestFailed()) {
            return;
        }

        // The program ends: the service goes on recording with Alice logged in.
        QCOMPARE(desktop->requestExit(ExitReason::CloseBox), ExitDecision::End);
        client.end();
        QTest::qWait(2000);
        QVERIFY(rig.network().fileShowsConnected());
        QCOMPARE(rig.currentUser(), u"Alice"_s);
        const Answer status = rig.call(u"Status"_s, {QString()});
        QVERIFY2(status.output.contains(u"\"online\": true"_s), qPrintable(status.all()));
        QCOMPARE(rig.program().endWith(SIGTERM), 0);
    }
};

QTEST_MAIN(TestSystemClient)
#include "tst_systemclient.moc"
