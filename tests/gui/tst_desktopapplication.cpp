/*
 * Drives the whole desktop program in one process through DesktopRig. Each test gets a fresh rig
 * from init, fills the profile's usage log beforehand with fillLog when it needs history, and
 * starts the program. It then moves the simulated network and the mock clock, calling tickAfter so
 * the monitor takes each reading. Widgets are found by object name and read as a user would see
 * them. The history list is read through its model and the sort arrow through the header's pixels.
 * Dialogs are answered ahead of time through the MessageBox and InputBox seams, and restarts are
 * counted by the rig, not made.
 */
#include "CachedUsageLog.h"
#include "DesktopRig.h"
#include "MockClockDriver.h"
#include "qtprompts/InputBox.h"
#include "qtprompts/MessageBox.h"
#include "tray/TrayIcon.h"

#include "app/ExitRules.h"
#include "app/FirstRun.h"
#include "app/SingleInstance.h"
#include "base/DateTexts.h"
#include "base/FigureTexts.h"
#include "models/ConnectCommands.h"
#include "models/HistoryModel.h"
#include "net/ConnectionLayer.h"
#include "storage/usagelog/UsageLog.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace taviro;

namespace {

const QString HomeIsp = DesktopRig::HomeIsp;
const QString BobsMobile = DesktopRig::BobsMobile;
// The key fillLog opens the profile's log with. The wrong-key test answers the password prompt
// with the same text.
const QString LogKey = QStringLiteral("Rb8Vq-Ge");
// The same day the rig's mock clock starts on, so rows dated Today fall on the program's current
// day.
const QDate Today(2026, 3, 14);

SessionRow Row(const QDate& date, const QTime& logOn, double hours, double megabytes)
{
    // The session is on the first account with the World user. Its log-off time is the log-on plus
    // the hours rounded to whole seconds, so 1.5 hours from 20:00 ends at 21:30.
    return {date, logOn, hours, megabytes, logOn.addSecs(qRound(hours * 3600)), HomeIsp, Supervision::World};
}

} // namespace

// The desktop program in one process, its dialogs answered through the message box seam
// (unanswered ones take their safe answer, since nobody can see them offscreen).
class TestDesktopApplication : public QObject
{
    Q_OBJECT

private:
    // Rebuilt by init and destroyed by cleanup, so no profile, settings or environment variables
    // carry over from one test to the next.
    std::unique_ptr<DesktopRig> m_rig;

    bool startProgram() { return m_rig->startProgram(); }
    void tickAfter(qint64 seconds) { m_rig->tickAfter(seconds); }
    void markNotFirstRun() { m_rig->markNotFirstRun(); }
    SettingsStore& settings() { return m_rig->settings; }
    SimulatedNetwork& network() { return m_rig->network; }

    void fillLog(const QList<SessionRow>& rows)
    {
        // A UsageLog of its own that lives only for this call writes the rows straight into the
        // profile's log file before the program is started. It uses the path the other tests treat
        // as the program's log, and LogKey.
        UsageLog log;
        log.open(m_rig->profile.filePath(QStringLiteral("Taviro3.mdb")), LogKey);
        log.addRows(rows);
    }

    MainWindow& window() { return m_rig->window(); }

    template <typename T = QWidget> T* find(const char* name)
    {
        T* widget = window().findChild<T*>(QString::fromLatin1(name));
        if (!widget) {
            // qFatal stops the run at once with the missing name, instead of a null pointer
            // failing later in a less telling place.
            qFatal("no widget %s", name);
        }
        return widget;
    }

    QString text(const char* name) { return find<QLabel>(name)->text(); }
    // isHidden reports only an explicit hide, so this still answers while the window itself is
    // minimised or not shown.
    bool shown(const char* name) { return !find(name)->isHidden(); }

    QAbstractItemModel* historyList() { return window().historyView()->model(); }

    QString historyText(int row, int column) { return historyList()->index(row, column).data().toString(); }

    bool historyBold(int row)
    {
        // The running session's line is drawn bold, which the model reports through the font of
        // its first column.
        return historyList()->index(row, 0).data(Qt::FontRole).value<QFont>().bold();
    }

    // Whether the sort arrow drawn in the column's header points down: its widest row of dark
    // pixels is its top one.
    static bool arrowPointsDown(QHeaderView* header, int column)
    {
        const QImage image = header->grab().toImage();
        // The arrow sits at the right end of the section, so only a strip two header marks wide
        // before that edge is scanned.
        const int right = header->sectionViewportPosition(column) + header->sectionSize(column);
        const int left = right - header->style()->pixelMetric(QStyle::PM_HeaderMarkSize) * 2;
        const QRgb text = header->palette().color(QPalette::WindowText).rgb();
        QList<int> widths;
        for (int y = 0; y < image.height(); ++y) {
            int width = 0;
            for (int x = left; x < right - 1; ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // A pixel counts when its lightness is within 100 of the text colour's; the count
                // over a row is that row's width of the arrow.
                width += qAbs(pixel.lightness() - QColor(text).lightness()) < 100 ? 1 : 0;
            }
            if (width > 0) {
                widths.append(width);
            }
        }
        // Rows without arrow pixels are skipped, so the first and last widths are the arrow's top
        // and bottom rows. Widths 7,5,3,1 mean down and 1,3,5,7 mean up. With fewer than two rows
        // no arrow was found and the answer is false.
        return widths.size() >= 2 && widths.constFirst() > widths.constLast();
    }

    void clickHeader(int column)
    {
        QHeaderView* header = window().historyView()->horizontalHeader();
        // The point is in viewport coordinates, which sectionViewportPosition measures from, hence
        // the click on the viewport and not on the header.
        const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                            header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
    }

private slots:
    // Fixes the texts of dates, times and figures that the tests compare.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void init() { m_rig = std::make_unique<DesktopRig>(); }
    void cleanup() { m_rig.reset(); }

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
        // The simulated network the rig sets up offers the two accounts; none is chosen at a first
        // start, so the index is -1.
        QCOMPARE(accounts->currentIndex(), -1);
        QCOMPARE(find<QLineEdit>("txtUser")->text(), Supervision::World);
        QCOMPARE(window().trayIcon()->toolTip(), QStringLiteral("Taviro (World)"));
        QVERIFY(!find<QToolButton>("user")->isEnabled());
        for (const char* ready : {"about", "help", "options", "db", "minimise"}) {
            QVERIFY2(find<QToolButton>(ready)->isEnabled(), ready);
        }
    }

    void aLaterRunOpensAFilledLogInTheTray()
    {
        markNotFirstRun();
        QList<SessionRow> rows;
        // Days run from Today-300 up to Today-1 with one 1.5-hour session each, so yesterday's row
        // is the newest.
        for (int day = 0; day < 300; ++day) {
            rows.append(Row(Today.addDays(-300 + day), QTime(20, 0), 1.5, 12.0));
        }
        fillLog(rows);
        QVERIFY(startProgram());
        QVERIFY(window().isMinimized());
        QCOMPARE(settings().readSetting(QStringLiteral("Options"), QStringLiteral("NotFirstRun")),
                 QStringLiteral("1"));
        // Newest first, read a page at a time.
        QCOMPARE(historyText(0, HistoryModel::DateColumn), shortDateText(Today.addDays(-1)));
        // Only a page has been read: the row count stays within PageSize and the model still
        // offers more to fetch.
        QVERIFY(historyList()->rowCount() <= HistoryModel::PageSize);
        QVERIFY(historyList()->canFetchMore({}));
        QCOMPARE(historyText(0, HistoryModel::SessionTimeColumn), timeText(1.5));
    }

    // A large log that the last run did not close: the window is there at once and says that the
    // log is being checked; once it has been read whole, its history and figures come.
    void aLargeLogLeftOpenIsCheckedWhileTheWindowSaysSo()
    {
        markNotFirstRun();
        const QString path = m_rig->profile.filePath(QStringLiteral("Taviro3.mdb"));
        // A cached log of 300,000 sessions is copied in whole. The owner is given read and write
        // on the copy so the program can open it for writing.
        QVERIFY(QFile::copy(cachedPastSessions(300'000), path));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));

        QVERIFY(startProgram());
        // The check is already running when start returns: the window is up before the log has
        // been read.
        QVERIFY(m_rig->app().core().isCheckingLog());
        QVERIFY(shown("lblNotRecording"));
        QVERIFY2(text("lblNotRecording").contains(QStringLiteral("being checked")),
                 qPrintable(text("lblNotRecording")));
        QVERIFY(window().trayTip().contains(MainWindow::logBeingCheckedText()));
        QCOMPARE(historyList()->rowCount(), 0);
        // Nothing may change the log meanwhile: the database menu and Add Missed are not offered.
        QVERIFY(!find<QToolButton>("db")->isEnabled());
        QVERIFY(!find<QPushButton>("cmdAddNew")->isEnabled());

        // Waits up to ten minutes for the whole read. The monitor is then stopped again, as the
        // rig does after each start, so later readings come only from ticks.
        QTRY_VERIFY_WITH_TIMEOUT(!m_rig->app().core().isCheckingLog(), 600'000);
        m_rig->app().core().monitor().stop();
        QVERIFY(find<QToolButton>("db")->isEnabled());
        QVERIFY(find<QPushButton>("cmdAddNew")->isEnabled());
        QVERIFY(!shown("lblNotRecording"));
        QVERIFY(!window().trayTip().contains(MainWindow::logBeingCheckedText()));
        QCOMPARE(historyText(0, HistoryModel::DateColumn), shortDateText(Today.addDays(-1)));
        QCOMPARE(historyText(0, HistoryModel::SessionTimeColumn), timeText(1.5));
    }

    // DBase > Repair's check runs on a worker: the window says so and offers no command that
    // changes the log until it has ended.
    void aRepairFromTheMenuSaysWhatRunsMeanwhile()
    {
        markNotFirstRun();
        fillLog({Row(Today.addDays(-1), QTime(20, 0), 1.5, 12.0)});
        QVERIFY(startProgram());
        // run returns while the check still goes on a worker, so the work reads Checking at once.
        m_rig->app().databaseMenu().run(DatabaseMenu::Repair);
        QCOMPARE(m_rig->app().core().databaseCommands().work(), DatabaseCommands::Work::Checking);
        QVERIFY(shown("lblNotRecording"));
        QVERIFY2(text("lblNotRecording").contains(MainWindow::logBeingCheckedText()),
                 qPrintable(text("lblNotRecording")));
        QVERIFY(!find<QToolButton>("db")->isEnabled());
        QVERIFY(!find<QPushButton>("cmdAddNew")->isEnabled());

        // QTRY polls while letting the event loop run, for at most a minute, until the work is
        // back to None.
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->app().core().databaseCommands().work(), DatabaseCommands::Work::None,
                                  60'000);
        QVERIFY(find<QToolButton>("db")->isEnabled());
        QVERIFY(find<QPushButton>("cmdAddNew")->isEnabled());
        QVERIFY(!shown("lblNotRecording"));
    }

    void aWrongKeyIsAskedForAndOtherwiseSaysNotRecording_data()
    {
        QTest::addColumn<bool>("givesTheKey");
        QTest::newRow("the right key") << true;
        QTest::newRow("cancelled") << false;
    }

    void aWrongKeyIsAskedForAndOtherwiseSaysNotRecording()
    {
        QFETCH(bool, givesTheKey);
        const std::optional<QString> answer =
            givesTheKey ? std::optional<QString>(QStringLiteral("Rb8Vq-Ge")) : std::nullopt;
        markNotFirstRun();
        QVERIFY(startProgram());
        // The first program is ended by code, which must not be cancelled, so the second start
        // reads the wrong key written next.
        QVERIFY(m_rig->app().requestExit(ExitReason::ByCode) != ExitDecision::Cancel);
        settings().writeSetting(QStringLiteral("Options"), QStringLiteral("DatabasePassword"),
                                QStringLiteral("wrong"));
        // Queues the reply to the password prompt: the same text as LogKey, or no answer for the
        // cancelled row.
        InputBox::setNextAnswer(answer);
        QVERIFY(startProgram());
        QVERIFY(InputBox::lastPrompt().contains(QStringLiteral("password")));

        QLabel* notRecording = find<QLabel>("lblNotRecording");
        // With the key the log opens, the window goes to the tray and the key is stored. Without
        // it the window stays up, the not-recording label shows the mismatch, and the tray tip
        // says so.
        QCOMPARE(m_rig->app().core().usageLog().isOpen(), answer.has_value());
        QCOMPARE(notRecording->isVisibleTo(&window()), !answer.has_value());
        QCOMPARE(window().isMinimized(), answer.has_value());
        QCOMPARE(window().trayTip().contains(QStringLiteral("Not recording")), !answer.has_value());
        if (answer) {
            QCOMPARE(settings().readSetting(QStringLiteral("Options"), QStringLiteral("DatabasePassword")),
                     *answer);
        } else {
            QVERIFY(notRecording->text().contains(QStringLiteral("password does not match")));
        }
    }

    void goingOnlineAndOfflineShowsOnThePanelAndTheList()
    {
        fillLog({Row(Today, QTime(8, 0), 1.0, 5.0)});
        QVERIFY(startProgram());
        // The numbers start the connection's counters, which setCounters later moves. The tick at
        // 10:00:01 is when the monitor first sees the line up, so that is the log-on time shown
        // below.
        network().connect(HomeIsp, 1000, 0);
        tickAfter(1);
        QCOMPARE(text("lblOnline"), QStringLiteral("Yes"));
        QVERIFY(shown("lblWhenOnline_0") && shown("lblCurrent_0") && shown("lblCurrent_1"));
        QCOMPARE(text("lblCurrent_0"), longTimeText(QTime(10, 0, 1)));
        QCOMPARE(text("lblCurrent_1"), shortDateText(Today));
        QVERIFY(!shown("cmbConnections") && !shown("cmdConnect"));
        QVERIFY(shown("txtConnectionName") && shown("cmddisconnect"));
        QCOMPARE(find<QLineEdit>("txtConnectionName")->text(), HomeIsp);
        QCOMPARE(find<QGroupBox>("fmeStatus_1")->title(), QStringLiteral("Usage: Home ISP"));

        // The new session's line is on top and bold, and follows the panel every second.
        QCOMPARE(historyList()->rowCount(), 2);
        QVERIFY(historyBold(0));
        QVERIFY(!historyBold(1));
        network().setCounters(1000 + 3 * 1048576, 0);
        // A rise of 3 × 1048576 in the counters reads as 3.0 in the data text. The two ticks at
        // 10:00:02 and 10:00:03 give the session two seconds, 0:00:02.
        tickAfter(1);
        tickAfter(1);
        QCOMPARE(text("lblCurrent_4"), QStringLiteral("0:00:02"));
        QCOMPARE(historyText(0, HistoryModel::SessionTimeColumn), text("lblCurrent_4"));
        QCOMPARE(historyText(0, HistoryModel::SessionDataColumn), text("lblCurrent_8"));
        QCOMPARE(text("lblCurrent_8"), dataText(3.0));
        QCOMPARE(historyText(0, HistoryModel::LogOffTimeColumn), QString());
        tickAfter(2); // second 5: the day's total now holds the running session
        // At 10:00:05 the day's total is the logged 1.0 hour plus the four seconds since the
        // 10:00:01 log-on.
        QCOMPARE(text("lblCurrent_5"), timeText(1.0 + 4.0 / 3600));

        network().disconnect();
        tickAfter(1);
        QCOMPARE(text("lblOnline"), QStringLiteral("No"));
        QVERIFY(!shown("lblWhenOnline_0") && !shown("lblCurrent_0") && !shown("lblCurrent_1"));
        QVERIFY(shown("cmbConnections") && shown("cmdConnect"));
        QVERIFY(!shown("txtConnectionName") && !shown("cmddisconnect"));
        QCOMPARE(find<QLineEdit>("txtConnectionName")->text(), QStringLiteral("(Unknown)"));
        // The list names the account whose figures stay on show.
        QCOMPARE(window().chosenEntry(), HomeIsp);
        QCOMPARE(text("lblCurrent_4"), timeText(0));
        // The log-off time is the tick that saw the line down, 10:00:06. From the 10:00:01 log-on
        // that makes five seconds, hence 1.0 h + 5/3600 for the day below.
        QCOMPARE(historyText(0, HistoryModel::LogOffTimeColumn), longTimeText(QTime(10, 0, 6)));
        // The day's total holds the whole session, its last second too.
        QCOMPARE(text("lblCurrent_5"), timeText(1.0 + 5.0 / 3600));
        // The session has ended: its line is no longer bold, before any reading of the log.
        QVERIFY(!historyBold(0));
        // After a sort from the header the top line must still be plain.
        clickHeader(HistoryModel::DateColumn);
        QVERIFY(!historyBold(0));
    }

    void theAccountListStartsOnTheLastAccountUsed()
    {
        markNotFirstRun();
        // Both rows are on the first account, 1.0 h today and 2.0 h yesterday. lblCurrent_5 holds
        // today's 1.0, and lblCurrent_7 a total that takes in both days, 3.0.
        fillLog({Row(Today, QTime(8, 0), 1.0, 5.0), Row(Today.addDays(-1), QTime(8, 0), 2.0, 7.0)});
        settings().writeSetting(QStringLiteral("Options"), QStringLiteral("DefaultAccount"), HomeIsp);
        QVERIFY(startProgram());
        QCOMPARE(window().chosenEntry(), HomeIsp);
        QCOMPARE(find<QGroupBox>("fmeStatus_1")->title(), QStringLiteral("Usage: Home ISP"));
        QCOMPARE(text("lblCurrent_5"), timeText(1.0));
        QCOMPARE(text("lblCurrent_7"), timeText(3.0));

        // Choosing another is remembered for the next start.
        auto* accounts = find<QComboBox>("cmbConnections");
        accounts->setCurrentIndex(accounts->findText(BobsMobile));
        // Setting the index does not emit textActivated, which fires only on a user's choice, so
        // the test emits it as a pick would.
        emit accounts->textActivated(BobsMobile);
        // Ends the program by code and builds a new one on the same settings, which must carry the
        // chosen account.
        QVERIFY(m_rig->restartProgram());
        QCOMPARE(window().chosenEntry(), BobsMobile);
        // The second account has no sessions, so its total is 0.
        QCOMPARE(text("lblCurrent_7"), timeText(0));
    }

    void atMidnightTheNewRowTakesTheBold()
    {
        // The connecting tick comes at 23:59:58, the next at 23:59:59, and the third at midnight.
        m_rig->clock.setNow(QDateTime(Today, QTime(23, 59, 57)));
        QVERIFY(startProgram());
        network().connect(HomeIsp);
        tickAfter(1);
        tickAfter(1);
        tickAfter(1); // 00:00:00 of the next day
        QCOMPARE(historyList()->rowCount(), 2);
        QCOMPARE(historyText(0, HistoryModel::DateColumn), shortDateText(Today.addDays(1)));
        QVERIFY(historyBold(0));
        QVERIFY(!historyBold(1));
        // The first day's line ends at midnight exactly while the session goes on into the new
        // day's line.
        QCOMPARE(historyText(1, HistoryModel::LogOffTimeColumn), longTimeText(QTime(0, 0, 0)));
        tickAfter(1);
        // The panel counts the whole session; the new row only its own second.
        QCOMPARE(text("lblCurrent_4"), QStringLiteral("0:00:03"));
        QCOMPARE(historyText(0, HistoryModel::SessionTimeColumn), QStringLiteral("0:00:01"));
    }

    void connectAndDisconnectFromTheWindow()
    {
        QVERIFY(startProgram());
        find<QPushButton>("cmdConnect")->click();
        // With no account chosen, Connect only shows the message.
        QCOMPARE(MessageBox::lastText(), ConnectCommands::noAccountMessage());

        auto* accounts = find<QComboBox>("cmbConnections");
        accounts->setCurrentIndex(accounts->findText(BobsMobile));
        emit accounts->textActivated(BobsMobile);
        QCOMPARE(find<QGroupBox>("fmeStatus_1")->title(), QStringLiteral("Usage: Bobs Mobile"));
        QCOMPARE(text("lblCurrent_7"), timeText(0));
        find<QPushButton>("cmdConnect")->click();
        // The controls change when the monitor sees the connection, not at the click.
        QVERIFY(shown("cmdConnect"));
        tickAfter(1);
        QVERIFY(shown("cmddisconnect"));
        QCOMPARE(find<QLineEdit>("txtConnectionName")->text(), QStringLiteral("Bobs Mobile"));

        // The driver runs the mock clock for the length of the click. Once the click returns, no
        // override cursor may be left set.
        MockClockDriver driver(m_rig->clock);
        driver.start();
        find<QPushButton>("cmddisconnect")->click();
        driver.stop();
        QVERIFY(!QApplication::overrideCursor());
        // The controls follow what the monitor sees, which here ticks only when told.
        tickAfter(1);
        QCOMPARE(text("lblOnline"), QStringLiteral("No"));
        QVERIFY(shown("cmbConnections") && shown("cmdConnect"));
    }

    // Another connection has become the active one (a VPN over the first) since the session
    // began. Disconnect ends the session's connection; while the monitor still sees one up, the
    // window keeps "Online?: Yes" beside Disconnect, never beside Connect.
    void disconnectEndsTheSessionsConnectionAndTheControlsMatchTheOnlineState()
    {
        QVERIFY(startProgram());
        network().connect(BobsMobile);
        tickAfter(1);
        QCOMPARE(m_rig->app().core().recorder().session().account, QStringLiteral("Bobs Mobile"));
        // The first account comes up over the session's one and becomes the active connection,
        // with no tick, so the monitor has not read it yet.
        network().connect(HomeIsp);
        QVERIFY(m_rig->app().core().connection().isConnected());
        QCOMPARE(m_rig->app().core().connection().active().entryName, HomeIsp);

        MockClockDriver driver(m_rig->clock);
        driver.start();
        find<QPushButton>("cmddisconnect")->click();
        driver.stop();
        // Bob's Mobile was asked to end; the other connection is untouched.
        QFile state(network().path());
        QVERIFY(state.open(QIODevice::ReadOnly));
        // The simulation's state file still names the first account as connected, so only the
        // session's connection was ended.
        QCOMPARE(QJsonDocument::fromJson(state.readAll()).object().value(u"connected").toString(), HomeIsp);
        QVERIFY(m_rig->app().core().monitor().isOnline());
        QCOMPARE(text("lblOnline"), QStringLiteral("Yes"));
        QVERIFY(shown("cmddisconnect") && !shown("cmdConnect") && !shown("cmbConnections"));

        // The same after a hang-up the window did not ask for (a limit's).
        driver.start();
        // Ends the session's account directly, as a usage limit would, without the window's
        // button.
        m_rig->app().core().connection().disconnectActive(BobsMobile);
        driver.stop();
        QVERIFY(shown("cmddisconnect") && !shown("cmdConnect") && !shown("cmbConnections"));
    }

    void theDetailChoiceSurvivesARestart()
    {
        markNotFirstRun();
        QVERIFY(startProgram());
        QVERIFY(window().isDetailShown());
        // Turns the detail off, which is stored as DefaultDetail "0". After the restart the detail
        // stays off and the user box is hidden.
        find<QToolButton>("chkShowDetail")->click();
        QVERIFY(!window().isDetailShown());
        QCOMPARE(settings().readSetting(QStringLiteral("Options"), QStringLiteral("DefaultDetail")),
                 QStringLiteral("0"));
        QVERIFY(m_rig->restartProgram());
        QVERIFY(!window().isDetailShown());
        QVERIFY(!shown("txtUser"));
    }

    void aHeaderClickSortsByValue()
    {
        // The values make each column sort apart from the dates and from text order. By value 9.0
        // comes before 10.0, while as text "10" would come first.
        fillLog({Row(Today.addDays(-3), QTime(9, 0), 10.0, 1.0),
                 Row(Today.addDays(-2), QTime(9, 0), 9.0, 0.9),
                 Row(Today.addDays(-1), QTime(9, 0), 0.5, 2.0)});
        QVERIFY(startProgram());
        QHeaderView* header = window().historyView()->horizontalHeader();
        QCOMPARE(header->sortIndicatorSection(), int(HistoryModel::DateColumn));
        // Newest first: the arrow points down.
        QVERIFY(arrowPointsDown(header, HistoryModel::DateColumn));

        // A first click on another column sorts it ascending, 0.5, 9.0 then 10.0, with the arrow
        // pointing up.
        clickHeader(HistoryModel::SessionTimeColumn);
        QCOMPARE(historyText(0, HistoryModel::SessionTimeColumn), timeText(0.5));
        QCOMPARE(historyText(1, HistoryModel::SessionTimeColumn), timeText(9.0));
        QCOMPARE(historyText(2, HistoryModel::SessionTimeColumn), timeText(10.0));
        QCOMPARE(header->sortIndicatorSection(), int(HistoryModel::SessionTimeColumn));
        QVERIFY(!arrowPointsDown(header, HistoryModel::SessionTimeColumn));

        clickHeader(HistoryModel::SessionDataColumn);
        // By data the order is 0.9 then 1.0, unlike the order by time above.
        QCOMPARE(historyText(0, HistoryModel::SessionDataColumn), dataText(0.9));
        QCOMPARE(historyText(1, HistoryModel::SessionDataColumn), dataText(1.0));

        // Back on the date the list is newest first with the arrow down, and a second click on the
        // date still leaves it pointing down.
        clickHeader(HistoryModel::DateColumn);
        QCOMPARE(historyText(0, HistoryModel::DateColumn), shortDateText(Today.addDays(-1)));
        QCOMPARE(historyText(2, HistoryModel::DateColumn), shortDateText(Today.addDays(-3)));
        QCOMPARE(header->sortIndicatorSection(), int(HistoryModel::DateColumn));
        QVERIFY(arrowPointsDown(header, HistoryModel::DateColumn));
        clickHeader(HistoryModel::DateColumn);
        QVERIFY(arrowPointsDown(header, HistoryModel::DateColumn));
    }

    void aSecondCopyIsRefused()
    {
        QVERIFY(startProgram());
        QProcess second;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The second copy gets the same profile through TAVIRO_HOME and the offscreen platform. It
        // must end normally with code 1 and the single-instance message on standard error.
        environment.insert(QStringLiteral("TAVIRO_HOME"), m_rig->profile.path());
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
        network().connect(HomeIsp);
        tickAfter(1);
        QCOMPARE(text("lblOnline"), QStringLiteral("Yes"));
        // ForceQuit still reads false after the refused copy.
        QCOMPARE(settings().readSetting(QStringLiteral("Options"), QStringLiteral("ForceQuit")),
                 QStringLiteral("false"));
    }

    void theExitQuestionIsAnsweredBothWays_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("ends");
        // OK ends the program; Cancel keeps it.
        QTest::newRow("OK") << QMessageBox::Ok << true;
        QTest::newRow("Cancel") << QMessageBox::Cancel << false;
    }

    void theExitQuestionIsAnsweredBothWays()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, ends);
        QVERIFY(startProgram());
        network().connect(HomeIsp);
        tickAfter(1);
        // Counts the program's finished signals, so the test can tell whether the close really
        // ended it.
        QSignalSpy finished(&m_rig->app(), &DesktopApplication::finished);

        // The answer is queued before close(), which asks the exit question while a session is up.
        // OK ends the program and closes the log, while Cancel keeps both.
        MessageBox::setNextAnswer(answer);
        window().close();
        QCOMPARE(MessageBox::lastTitle(), QStringLiteral("Taviro - Exit?"));
        QCOMPARE(MessageBox::lastText(), ExitRules::exitQuestion());
        QCOMPARE(finished.size(), ends ? 1 : 0);
        QCOMPARE(window().isVisible(), !ends);
        QCOMPARE(m_rig->app().core().usageLog().isOpen(), !ends);
        // Whichever the answer, the log has been backed up.
        QVERIFY(QFileInfo::exists(m_rig->profile.filePath(QStringLiteral("Taviro3.mdbackup"))));
        if (!ends) {
            tickAfter(1);
            // After Cancel the session goes on: one more tick makes it 0:00:01.
            QCOMPARE(text("lblCurrent_4"), QStringLiteral("0:00:01"));
        }
    }

    void endsFromOutsideAskNothing_data()
    {
        QTest::addColumn<ExitReason>("mode");
        QTest::addColumn<bool>("usersEnabled");
        QTest::addColumn<ExitDecision>("decision");
        // Session end and a signal end the program. A signal with users enabled restarts it
        // instead.
        QTest::newRow("session end") << ExitReason::SessionEnd << false << ExitDecision::End;
        QTest::newRow("signal") << ExitReason::EndedBySignal << false << ExitDecision::End;
        QTest::newRow("signal with users") << ExitReason::EndedBySignal << true << ExitDecision::Restart;
    }

    void endsFromOutsideAskNothing()
    {
        QFETCH(ExitReason, mode);
        QFETCH(bool, usersEnabled);
        QFETCH(ExitDecision, decision);
        QVERIFY(startProgram());
        // The users setting is what turns an end by signal into a restart in the last row.
        m_rig->app().core().supervision().setUsersEnabled(usersEnabled);
        QSignalSpy finished(&m_rig->app(), &DesktopApplication::finished);
        // Asked, the question would take its safe answer, Cancel, and keep the program.
        QCOMPARE(m_rig->app().requestExit(mode), decision);
        // The last message is still the first-run welcome, so no exit question was shown.
        QCOMPARE(MessageBox::lastText(), FirstRun::message());
        QCOMPARE(finished.size(), 1);
        // The rig's restarter counts each restart. A restart also leaves ForceQuit set to true,
        // and an end leaves it false.
        QCOMPARE(m_rig->restarts, decision == ExitDecision::Restart ? 1 : 0);
        QCOMPARE(settings().readSetting(QStringLiteral("Options"), QStringLiteral("ForceQuit")),
                 decision == ExitDecision::Restart ? QStringLiteral("true") : QStringLiteral("false"));
    }
};

// QTEST_MAIN builds a QApplication, which the desktop program's widgets need.
QTEST_MAIN(TestDesktopApplication)
#include "tst_desktopapplication.moc"
