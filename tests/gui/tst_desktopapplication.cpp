#include "DesktopApplication.h"
#include "MainWindow.h"
#include "MessageBox.h"
#include "MockClock.h"
#include "MockClockDriver.h"
#include "MockSystemDate.h"
#include "SimulatedNetwork.h"
#include "TempProfile.h"
#include "TrayIcon.h"

#include "accounts/Formats.h"
#include "monitor/ConnectCommands.h"
#include "monitor/ExitRules.h"
#include "monitor/FirstRun.h"
#include "monitor/HistoryModel.h"
#include "monitor/SingleInstance.h"
#include "storage/SettingsStore.h"
#include "storage/UsageLog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace taviro;

namespace {

const QString HomeIsp = QStringLiteral("Home ISP");
const QString BobsMobile = QStringLiteral("Bob's Mobile");
const QString LogKey = QStringLiteral("Rb8Vq-Ge");
const QDate Today(2026, 3, 14);

SessionRow Row(const QDate& date, const QTime& logOn, double hours, double megabytes)
{
    return {date, logOn, hours, megabytes, logOn.addSecs(qRound(hours * 3600)), HomeIsp, MonitorState::World};
}

} // namespace

// The desktop program in one process: a fresh profile, the simulated connection, a clock that
// moves when the test says, and dialogs answered through the message box seam (unanswered ones
// take their safe answer, since nobody can see them offscreen).
class TestDesktopApplication : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempProfile> m_profile;
    std::unique_ptr<MockClock> m_clock;
    std::unique_ptr<MockSystemDate> m_systemDate;
    std::unique_ptr<SimulatedNetwork> m_network;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<DesktopApplication> m_app;
    int m_restarts = 0;

    bool startProgram()
    {
        m_app = std::make_unique<DesktopApplication>(*m_settings, *m_clock, m_systemDate.get());
        m_app->core().setRestarter([this] { return ++m_restarts > 0; });
        const bool started = m_app->start();
        // The test ticks by itself.
        m_app->core().monitor().stop();
        return started;
    }

    void restartProgram()
    {
        m_app->requestExit(UnloadMode::ByCode);
        m_app.reset();
        QVERIFY(startProgram());
    }

    void tickAfter(qint64 seconds)
    {
        m_clock->advanceSeconds(seconds);
        m_app->core().monitor().tick();
    }

    void fillLog(const QList<SessionRow>& rows)
    {
        UsageLog log;
        log.open(m_profile->filePath(QStringLiteral("Taviro3.mdb")), LogKey);
        log.addRows(rows);
    }

    void markNotFirstRun()
    {
        m_settings->WriteSetting(QStringLiteral("Options"), QStringLiteral("NotFirstRun"),
                                 QStringLiteral("1"));
    }

    MainWindow& window() { return m_app->window(); }

    template <typename T = QWidget> T* find(const char* name)
    {
        T* widget = window().findChild<T*>(QString::fromLatin1(name));
        if (!widget) {
            qFatal("no widget %s", name);
        }
        return widget;
    }

    QString text(const char* name) { return find<QLabel>(name)->text(); }
    bool shown(const char* name) { return !find(name)->isHidden(); }

    QAbstractItemModel* historyList() { return window().historyView()->model(); }

    QString historyText(int row, int column) { return historyList()->index(row, column).data().toString(); }

    bool historyBold(int row)
    {
        return historyList()->index(row, 0).data(Qt::FontRole).value<QFont>().bold();
    }

    void clickHeader(int column)
    {
        QHeaderView* header = window().historyView()->horizontalHeader();
        const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void init()
    {
        m_profile = std::make_unique<TempProfile>();
        m_clock = std::make_unique<MockClock>(QDateTime(Today, QTime(10, 0, 0)));
        m_systemDate = std::make_unique<MockSystemDate>(*m_clock);
        m_network = std::make_unique<SimulatedNetwork>(m_profile->filePath(QStringLiteral("simulation.json")),
                                                       QStringList{HomeIsp, BobsMobile});
        qputenv("TAVIRO_BACKEND", "simulated");
        qputenv("TAVIRO_SIMULATION", m_network->path().toLocal8Bit());
        m_settings = std::make_unique<SettingsStore>(m_profile->filePath(QStringLiteral("settings.db")));
        m_restarts = 0;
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

    void theFirstRunWelcomesAndLeavesTheWindowOpen()
    {
        QVERIFY(startProgram());
        QCOMPARE(MessageBox::lastText(), FirstRun::message());
        QVERIFY(window().isVisible());
        QVERIFY(!window().isMinimized());
        QCOMPARE(historyList()->rowCount(), 0);
        QCOMPARE(text("lblOnline"), QStringLiteral("No"));
        QVERIFY(!shown("lblWhenOnline_0"));
        const auto* accounts = find<QComboBox>("cmbConnections");
        QCOMPARE(accounts->count(), 2);
        QCOMPARE(accounts->currentIndex(), -1);
        QCOMPARE(find<QLineEdit>("txtUser")->text(), MonitorState::World);
        QCOMPARE(window().trayIcon()->toolTip(), QStringLiteral("Taviro (World)"));
        for (const char* later : {"options", "user", "db"}) {
            QVERIFY2(!find<QToolButton>(later)->isEnabled(), later);
        }
        for (const char* ready : {"about", "help", "minimise"}) {
            QVERIFY2(find<QToolButton>(ready)->isEnabled(), ready);
        }
    }

    void aLaterRunOpensAFilledLogInTheTray()
    {
        markNotFirstRun();
        QList<SessionRow> rows;
        for (int day = 0; day < 300; ++day) {
            rows.append(Row(Today.addDays(-300 + day), QTime(20, 0), 1.5, 12.0));
        }
        fillLog(rows);
        QVERIFY(startProgram());
        QVERIFY(window().isMinimized());
        QCOMPARE(m_settings->ReadSetting(QStringLiteral("Options"), QStringLiteral("NotFirstRun")),
                 QStringLiteral("1"));
        // Newest first, read a page at a time.
        QCOMPARE(historyText(0, HistoryModel::DateColumn), ShortDateText(Today.addDays(-1)));
        QVERIFY(historyList()->rowCount() <= HistoryModel::PageSize);
        QVERIFY(historyList()->canFetchMore({}));
        QCOMPARE(historyText(0, HistoryModel::SessionTimeColumn), TimeText(1.5));
    }

    void goingOnlineAndOfflineShowsOnThePanelAndTheList()
    {
        fillLog({Row(Today, QTime(8, 0), 1.0, 5.0)});
        QVERIFY(startProgram());
        m_network->connect(HomeIsp, 1000, 0);
        tickAfter(1);
        QCOMPARE(text("lblOnline"), QStringLiteral("Yes"));
        QVERIFY(shown("lblWhenOnline_0") && shown("lblCurrent_0") && shown("lblCurrent_1"));
        QCOMPARE(text("lblCurrent_0"), LongTimeText(QTime(10, 0, 1)));
        QCOMPARE(text("lblCurrent_1"), ShortDateText(Today));
        QVERIFY(!shown("cmbConnections") && !shown("cmdConnect"));
        QVERIFY(shown("txtConnectionName") && shown("cmddisconnect"));
        QCOMPARE(find<QLineEdit>("txtConnectionName")->text(), HomeIsp);
        QCOMPARE(find<QGroupBox>("fmeStatus_1")->title(), QStringLiteral("Usage: Home ISP"));

        // The new session's line is on top and bold, and follows the panel every second.
        QCOMPARE(historyList()->rowCount(), 2);
        QVERIFY(historyBold(0));
        QVERIFY(!historyBold(1));
        m_network->setCounters(1000 + 3 * 1048576, 0);
        tickAfter(1);
        tickAfter(1);
        QCOMPARE(text("lblCurrent_4"), QStringLiteral("0:00:02"));
        QCOMPARE(historyText(0, HistoryModel::SessionTimeColumn), text("lblCurrent_4"));
        QCOMPARE(historyText(0, HistoryModel::SessionDataColumn), text("lblCurrent_8"));
        QCOMPARE(text("lblCurrent_8"), DataText(3.0));
        QCOMPARE(historyText(0, HistoryModel::LogOffTimeColumn), QString());
        tickAfter(2); // second 5: the day's total now holds the running session
        QCOMPARE(text("lblCurrent_5"), TimeText(1.0 + 4.0 / 3600));

        m_network->disconnect();
        tickAfter(1);
        QCOMPARE(text("lblOnline"), QStringLiteral("No"));
        QVERIFY(!shown("lblWhenOnline_0") && !shown("lblCurrent_0") && !shown("lblCurrent_1"));
        QVERIFY(shown("cmbConnections") && shown("cmdConnect"));
        QVERIFY(!shown("txtConnectionName") && !shown("cmddisconnect"));
        QCOMPARE(find<QLineEdit>("txtConnectionName")->text(), QStringLiteral("(Unknown)"));
        // The list names the account whose figures stay on show.
        QCOMPARE(window().chosenEntry(), HomeIsp);
        QCOMPARE(text("lblCurrent_4"), TimeText(0));
        QCOMPARE(historyText(0, HistoryModel::LogOffTimeColumn), LongTimeText(QTime(10, 0, 6)));
        // The line stays bold until the list is next read from the log.
        QVERIFY(historyBold(0));
        clickHeader(HistoryModel::DateColumn);
        QVERIFY(!historyBold(0));
    }

    void connectAndDisconnectFromTheWindow()
    {
        QVERIFY(startProgram());
        find<QPushButton>("cmdConnect")->click();
        QCOMPARE(MessageBox::lastText(), ConnectCommands::noAccountMessage());

        auto* accounts = find<QComboBox>("cmbConnections");
        accounts->setCurrentIndex(accounts->findText(BobsMobile));
        emit accounts->textActivated(BobsMobile);
        QCOMPARE(find<QGroupBox>("fmeStatus_1")->title(), QStringLiteral("Usage: Bobs Mobile"));
        QCOMPARE(text("lblCurrent_7"), TimeText(0));
        find<QPushButton>("cmdConnect")->click();
        // The controls change when the monitor sees the connection, not at the click.
        QVERIFY(shown("cmdConnect"));
        tickAfter(1);
        QVERIFY(shown("cmddisconnect"));
        QCOMPARE(find<QLineEdit>("txtConnectionName")->text(), QStringLiteral("Bobs Mobile"));

        MockClockDriver driver(*m_clock);
        driver.start();
        find<QPushButton>("cmddisconnect")->click();
        driver.stop();
        QVERIFY(shown("cmbConnections") && shown("cmdConnect"));
        QVERIFY(!QApplication::overrideCursor());
        tickAfter(1);
        QCOMPARE(text("lblOnline"), QStringLiteral("No"));
    }

    void theDetailChoiceSurvivesARestart()
    {
        markNotFirstRun();
        QVERIFY(startProgram());
        QVERIFY(window().isDetailShown());
        find<QToolButton>("chkShowDetail")->click();
        QVERIFY(!window().isDetailShown());
        QCOMPARE(m_settings->ReadSetting(QStringLiteral("Options"), QStringLiteral("DefaultDetail")),
                 QStringLiteral("0"));
        restartProgram();
        QVERIFY(!window().isDetailShown());
        QVERIFY(!shown("txtUser"));
    }

    void aHeaderClickSortsByValue()
    {
        fillLog({Row(Today.addDays(-3), QTime(9, 0), 10.0, 1.0),
                 Row(Today.addDays(-2), QTime(9, 0), 9.0, 0.9),
                 Row(Today.addDays(-1), QTime(9, 0), 0.5, 2.0)});
        QVERIFY(startProgram());
        QHeaderView* header = window().historyView()->horizontalHeader();
        QCOMPARE(header->sortIndicatorSection(), int(HistoryModel::DateColumn));

        clickHeader(HistoryModel::SessionTimeColumn);
        QCOMPARE(historyText(0, HistoryModel::SessionTimeColumn), TimeText(0.5));
        QCOMPARE(historyText(1, HistoryModel::SessionTimeColumn), TimeText(9.0));
        QCOMPARE(historyText(2, HistoryModel::SessionTimeColumn), TimeText(10.0));
        QCOMPARE(header->sortIndicatorSection(), int(HistoryModel::SessionTimeColumn));

        clickHeader(HistoryModel::SessionDataColumn);
        QCOMPARE(historyText(0, HistoryModel::SessionDataColumn), DataText(0.9));
        QCOMPARE(historyText(1, HistoryModel::SessionDataColumn), DataText(1.0));

        clickHeader(HistoryModel::DateColumn);
        QCOMPARE(historyText(0, HistoryModel::DateColumn), ShortDateText(Today.addDays(-1)));
        QCOMPARE(historyText(2, HistoryModel::DateColumn), ShortDateText(Today.addDays(-3)));
        QCOMPARE(header->sortIndicatorSection(), int(HistoryModel::DateColumn));
    }

    void aSecondCopyIsRefused()
    {
        QVERIFY(startProgram());
        QProcess second;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TAVIRO_HOME"), m_profile->path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        second.setProcessEnvironment(environment);
        second.start(QStringLiteral(TAVIRO_BINARY), {});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 1);
        QVERIFY(QString::fromLocal8Bit(second.readAllStandardError())
                    .contains(SingleInstance::alreadyRunningMessage()));

        // The first copy goes on as before.
        QVERIFY(window().isVisible());
        m_network->connect(HomeIsp);
        tickAfter(1);
        QCOMPARE(text("lblOnline"), QStringLiteral("Yes"));
        QCOMPARE(m_settings->ReadSetting(QStringLiteral("Options"), QStringLiteral("ForceQuit")),
                 QStringLiteral("false"));
    }

    void theExitQuestionIsAnsweredBothWays_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("ends");
        QTest::newRow("OK") << QMessageBox::Ok << true;
        QTest::newRow("Cancel") << QMessageBox::Cancel << false;
    }

    void theExitQuestionIsAnsweredBothWays()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, ends);
        QVERIFY(startProgram());
        m_network->connect(HomeIsp);
        tickAfter(1);
        QSignalSpy finished(m_app.get(), &DesktopApplication::finished);

        MessageBox::setNextAnswer(answer);
        window().close();
        QCOMPARE(MessageBox::lastTitle(), QStringLiteral("Taviro - Exit?"));
        QCOMPARE(MessageBox::lastText(), ExitRules::exitQuestion());
        QCOMPARE(finished.size(), ends ? 1 : 0);
        QCOMPARE(window().isVisible(), !ends);
        QCOMPARE(m_app->core().usageLog().isOpen(), !ends);
        // Whichever the answer, the log has been backed up.
        QVERIFY(QFileInfo::exists(m_profile->filePath(QStringLiteral("Taviro3.mdbackup"))));
        if (!ends) {
            tickAfter(1);
            QCOMPARE(text("lblCurrent_4"), QStringLiteral("0:00:01"));
        }
    }

    void endsFromOutsideAskNothing_data()
    {
        QTest::addColumn<UnloadMode>("mode");
        QTest::addColumn<bool>("usersEnabled");
        QTest::addColumn<ExitDecision>("decision");
        QTest::newRow("session end") << UnloadMode::SessionEnd << false << ExitDecision::End;
        QTest::newRow("signal") << UnloadMode::TaskManager << false << ExitDecision::End;
        QTest::newRow("signal with users") << UnloadMode::TaskManager << true << ExitDecision::Restart;
    }

    void endsFromOutsideAskNothing()
    {
        QFETCH(UnloadMode, mode);
        QFETCH(bool, usersEnabled);
        QFETCH(ExitDecision, decision);
        QVERIFY(startProgram());
        m_app->core().state().UsersEnabled = usersEnabled;
        QSignalSpy finished(m_app.get(), &DesktopApplication::finished);
        // Asked, the question would take its safe answer, Cancel, and keep the program.
        QCOMPARE(m_app->requestExit(mode), decision);
        QCOMPARE(MessageBox::lastText(), FirstRun::message());
        QCOMPARE(finished.size(), 1);
        QCOMPARE(m_restarts, decision == ExitDecision::Restart ? 1 : 0);
        QCOMPARE(m_settings->ReadSetting(QStringLiteral("Options"), QStringLiteral("ForceQuit")),
                 decision == ExitDecision::Restart ? QStringLiteral("true") : QStringLiteral("false"));
    }
};

QTEST_MAIN(TestDesktopApplication)
#include "tst_desktopapplication.moc"
