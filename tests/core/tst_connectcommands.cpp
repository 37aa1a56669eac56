/*
 * Tests ConnectCommands, which dials, hangs up and chooses the displayed account, against a
 * MonitorRig application and a SimulatedNetwork. The simulated network writes the dialled entry
 * into a JSON file. Each test gets a fresh rig, network and commands from init, and cleanup
 * destroys them in reverse order. Dialling only writes the connected entry. The monitor notices
 * the connection on its next tick, and only then are the totals and the usage log updated, with
 * the account name recorded without its apostrophe. The limit and permission checks are replaced
 * through the application's hooks by fakes that answer as told and count each question.
 */
#include "MockClockDriver.h"
#include "MonitorRig.h"
#include "models/ConnectCommands.h"
#include "net/ConnectionLayer.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace taviro;

namespace {

// The apostrophe is dropped when this account is recorded, so totals and log rows use Bobs Mobile.
const QString BobsMobile = QStringLiteral("Bob's Mobile");
const QDate Today(2026, 3, 14);

// Limit and permission checks that answer as told and count how often they were asked.
struct Answers
{
    // The first two fields are filled by aggregate initialisation from the test row. The two
    // counts start at zero and must each end at one.
    bool withinLimits = true;
    bool permitted = true;
    int limitQuestions = 0;
    int permissionQuestions = 0;
};

class AnsweringLimits : public LimitChecks
{
public:
    // Holds the Answers by reference, so the test can read the count after the hooks have taken
    // ownership of this object.
    explicit AnsweringLimits(Answers& answers)
        : m_answers(answers)
    {}
    bool confirmConnectOverLimit() override
    {
        ++m_answers.limitQuestions;
        return m_answers.withinLimits;
    }

private:
    Answers& m_answers;
};

class AnsweringPermissions : public PermissionCheck
{
public:
    explicit AnsweringPermissions(Answers& answers)
        : m_answers(answers)
    {}
    bool checkUserPermission() override
    {
        ++m_answers.permissionQuestions;
        return m_answers.permitted;
    }

private:
    Answers& m_answers;
};

// Builds a finished row on Today whose log-off time is the log-on time plus the hours rounded to
// whole seconds. For example, 8:00 with 1.0 hours gives 9:00:00.
SessionRow Row(const QTime& logOn, double hours, double megabytes, const QString& account)
{
    return {Today, logOn, hours, megabytes, logOn.addSecs(qRound(hours * 3600)), account, Supervision::World};
}

} // namespace

class TestConnectCommands : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<MonitorRig> m_rig;
    std::unique_ptr<SimulatedNetwork> m_network;
    std::unique_ptr<ConnectCommands> m_commands;

    // Returns the connected value from the network's JSON file, or an empty string when the key is
    // absent. It returns (unreadable) when the file cannot be opened, so a failed read does not
    // match an expected entry or the empty string.
    QString connectedEntry() const
    {
        QFile file(m_network->path());
        if (!file.open(QIODevice::ReadOnly)) {
            return QStringLiteral("(unreadable)");
        }
        return QJsonDocument::fromJson(file.readAll()).object().value(u"connected").toString();
    }

private slots:
    void init()
    {
        m_rig = std::make_unique<MonitorRig>();
        m_network = std::make_unique<SimulatedNetwork>(m_rig->network.path(),
                                                       QStringList{MonitorRig::Account, BobsMobile});
        Application& app = m_rig->app();
        m_commands =
            std::make_unique<ConnectCommands>(app.monitor(), app.connection(), app.recorder(), app.totals(),
                                              app.totalsRefresh(), app.hooks(), app.prompts(), app.errors());
        // Clears prompts left over from building the application, so each test counts only its own
        // messages.
        m_rig->prompts.clear();
    }

    void cleanup()
    {
        // Released in reverse order of creation, because the commands were built from references
        // into the rig's application.
        m_commands.reset();
        m_network.reset();
        m_rig.reset();
    }

    void connectDialsTheEntryAsTheSystemNamesIt()
    {
        m_commands->connectTo(BobsMobile);
        QCOMPARE(connectedEntry(), BobsMobile);
        QCOMPARE(m_rig->prompts.messages().size(), 0);
        // Nothing changes until the monitor sees the connection; then it is recorded without the
        // apostrophe.
        QVERIFY(!m_rig->app().monitor().isOnline());
        m_rig->tickAfter(1);
        QVERIFY(m_rig->app().monitor().isOnline());
        QCOMPARE(m_rig->app().totals().account(), QStringLiteral("Bobs Mobile"));
        // The row is keyed by the moment the monitor first saw the connection, one second after
        // dialling.
        QCOMPARE(m_rig->row(Today, QTime(10, 0, 1))->ISPName, QStringLiteral("Bobs Mobile"));
    }

    void connectWithoutAnAccountExplains()
    {
        // An empty name shows exactly one explaining message and dials nothing.
        m_commands->connectTo(QString());
        QCOMPARE(m_rig->prompts.count(ConnectCommands::noAccountMessage()), 1);
        QVERIFY(ConnectCommands::noAccountMessage().startsWith(QStringLiteral(
            "You must first select an Account before connecting.\n\nIf there are no Accounts")));
        QCOMPARE(connectedEntry(), QString());
    }

    void refusedChecksDialNothing_data()
    {
        QTest::addColumn<bool>("withinLimits");
        QTest::addColumn<bool>("permitted");
        QTest::addColumn<bool>("dialled");
        QTest::newRow("both allow") << true << true << true;
        QTest::newRow("over the limit") << false << true << false;
        QTest::newRow("not permitted") << true << false << false;
        QTest::newRow("neither") << false << false << false;
    }

    void refusedChecksDialNothing()
    {
        QFETCH(bool, withinLimits);
        QFETCH(bool, permitted);
        QFETCH(bool, dialled);
        Answers answers{withinLimits, permitted};
        // With both checks replaced, whether the dial happens depends only on the row's two
        // answers.
        m_rig->app().hooks().setLimits(std::make_unique<AnsweringLimits>(answers));
        m_rig->app().hooks().setPermissions(std::make_unique<AnsweringPermissions>(answers));

        m_commands->connectTo(MonitorRig::Account);
        // Both are always asked: each explains its own refusal.
        QCOMPARE(answers.limitQuestions, 1);
        QCOMPARE(answers.permissionQuestions, 1);
        // Only the row where both checks allow it dials; otherwise the connected entry stays
        // empty.
        QCOMPARE(connectedEntry(), dialled ? MonitorRig::Account : QString());
    }

    void aFailedDialSaysSo()
    {
        // The simulated network was given only the rig's account and Bob's Mobile, so this name
        // fails to dial.
        m_commands->connectTo(QStringLiteral("Nobody's Line"));
        QCOMPARE(m_rig->prompts.messages().size(), 1);
        const PromptMessage& message = m_rig->prompts.messages().first();
        QCOMPARE(message.text, ConnectCommands::dialFailedMessage());
        QCOMPARE(message.icon, MessageIcon::Exclamation);
        QCOMPARE(message.title, QStringLiteral("Taviro"));
        QCOMPARE(connectedEntry(), QString());
    }

    void choosingAnAccountShowsItsFigures()
    {
        // Two rows for the day: 1 hour and 10 MB for the rig's account, and 0.5 hours and 4 MB for
        // Bobs Mobile. Each choice must then show only its own account's figures.
        m_rig->log().addRow(Row(QTime(8, 0), 1.0, 10.0, MonitorRig::Account));
        m_rig->log().addRow(Row(QTime(9, 0), 0.5, 4.0, QStringLiteral("Bobs Mobile")));
        UsageFigures& figures = m_rig->app().figures();

        m_commands->chooseAccount(BobsMobile);
        QCOMPARE(m_commands->chosenEntry(), BobsMobile);
        QCOMPARE(m_rig->app().totals().account(), QStringLiteral("Bobs Mobile"));
        QCOMPARE(figures.number(UsagePeriod::Daily, UsageKind::Time), 0.5);
        QCOMPARE(figures.number(UsagePeriod::Total, UsageKind::Data), 4.0);
        // While offline, the session figures stay at zero whichever account is chosen.
        QCOMPARE(figures.number(UsagePeriod::Session, UsageKind::Time), 0.0);

        m_commands->chooseAccount(MonitorRig::Account);
        QCOMPARE(figures.number(UsagePeriod::Daily, UsageKind::Time), 1.0);
        QCOMPARE(figures.number(UsagePeriod::Total, UsageKind::Data), 10.0);

        // An empty choice changes nothing.
        m_commands->chooseAccount(QString());
        QCOMPARE(m_rig->app().totals().account(), MonitorRig::Account);
    }

    void theAccountCannotChangeDuringASession()
    {
        m_network->connect(MonitorRig::Account);
        m_rig->tickAfter(1);
        QVERIFY(m_rig->app().monitor().isOnline());
        const QDateTime start = m_rig->app().recorder().session().start;
        // While online, choosing another account leaves both the totals' account and the session's
        // start unchanged.
        m_commands->chooseAccount(BobsMobile);
        QCOMPARE(m_rig->app().totals().account(), MonitorRig::Account);
        QCOMPARE(m_rig->app().recorder().session().start, start);
    }

    void disconnectHangsUpAndTheMonitorSeesTheEnd()
    {
        m_network->connect(MonitorRig::Account);
        m_rig->tickAfter(1);
        QVERIFY(m_rig->app().monitor().isOnline());
        QSignalSpy started(&m_rig->app().connection(), &ConnectionLayer::disconnectStarted);
        QSignalSpy finished(&m_rig->app().connection(), &ConnectionLayer::disconnectFinished);
        // The mock clock is driven only while disconnectActive runs, and each disconnect signal
        // must fire once within that span.
        MockClockDriver driver(m_rig->clock);
        driver.start();
        QVERIFY(m_commands->disconnectActive());
        driver.stop();
        QCOMPARE(started.size(), 1);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(connectedEntry(), QString());
        QCOMPARE(m_rig->prompts.errorReports(), 0);

        // Hanging up changes only the network. The monitor sees the end on its next tick and fills
        // in the row's log-off time.
        m_rig->tickAfter(1);
        QVERIFY(!m_rig->app().monitor().isOnline());
        QVERIFY(m_rig->row(Today, QTime(10, 0, 1))->TimeLogOff);
    }
};

QTEST_GUILESS_MAIN(TestConnectCommands)
#include "tst_connectcommands.moc"
