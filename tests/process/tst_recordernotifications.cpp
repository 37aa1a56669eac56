// The recorder as the desktop's user service: with a notification server on its session bus it
// tells and asks there what the window would, and its questions are answered from there.
#include "HeadlessProgram.h"
#include "NotificationServerMock.h"
#include "SimulatedNetwork.h"
#include "TempProfile.h"
#include "session/SessionMirror.h"
#include "storage/SettingsStore.h"

#include <QTest>

#include <csignal>

using namespace taviro;
using namespace Qt::StringLiterals;

namespace {

const QString Account = u"Home ISP"_s;
const QString Exceeded = u"You have exceeded your Session Data Limit!"_s;

} // namespace

class TestRecorderNotifications : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NotificationServerMock> m_server;
    std::unique_ptr<TempProfile> m_folder;
    std::unique_ptr<SimulatedNetwork> m_network;

    // A recorder on the desktop's session bus whose account allows 2 MB a session, online and past it.
    std::unique_ptr<HeadlessProgram> startOverTheLimit(bool hangUpIfUsed)
    {
        SettingsStore settings(m_folder->filePath(u"settings.db"_s));
        settings.writeSetting(Account, u"0LimitData"_s, u"2"_s);
        settings.writeSetting(Account, u"WarnMeTime"_s, u"0"_s);
        settings.writeSetting(Account, u"HangUpIfUsed"_s, hangUpIfUsed ? u"1"_s : u"0"_s);
        m_network->connect(Account);
        auto program = std::make_unique<HeadlessProgram>(QStringLiteral(TAVIRO_BINARY), m_folder->path(),
                                                         m_network->path());
        program->setEnvironmentValue(u"DBUS_SESSION_BUS_ADDRESS"_s, m_server->address());
        // The session starts at the counters it first sees: they move on once it has begun.
        if (!program->start() || !NotificationServerMock::waitFor(
                                     [&settings] { return SessionMirror(settings).isMarked(); }, 60)) {
            return nullptr;
        }
        m_network->setCounters(3 * 1024 * 1024, 0);
        return program;
    }

    // The notifications shown so far with `summary`.
    QList<NotificationServerMock::Shown> shownWith(const QString& summary)
    {
        QList<NotificationServerMock::Shown> found;
        for (const NotificationServerMock::Shown& shown : m_server->shown()) {
            if (shown.summary == summary) {
                found.append(shown);
            }
        }
        return found;
    }

    // The id of the question, once it is shown.
    uint waitForTheQuestion()
    {
        uint id = 0;
        NotificationServerMock::waitFor(
            [&] {
                const QList<NotificationServerMock::Shown> shown = m_server->shown();
                for (qsizetype index = 0; index < shown.size(); ++index) {
                    if (shown.at(index).summary == u"Data Limit Exceeded"_s) {
                        id = uint(index + 1);
                        return true;
                    }
                }
                return false;
            },
            120);
        return id;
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
        m_folder = std::make_unique<TempProfile>();
        m_network = std::make_unique<SimulatedNetwork>(m_folder->filePath(u"simulation.json"_s),
                                                       QStringList{Account});
    }

    void cleanup()
    {
        m_network.reset();
        m_folder.reset();
        m_server.reset();
    }

    // The limit's question comes with the dialog's buttons; each answer acts as the dialog's
    // would, and without a choice the recorder answers as it does with nobody there.
    void theLimitsQuestionIsAnsweredFromTheDesktop_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("answered");
        QTest::addColumn<bool>("online");
        QTest::newRow("Disconnect") << u"disconnect"_s << u"Disconnect"_s << false;
        QTest::newRow("Continue") << u"continue"_s << u"Continue"_s << true;
        QTest::newRow("closed without a choice") << QString() << u"Continue"_s << true;
    }

    void theLimitsQuestionIsAnsweredFromTheDesktop()
    {
        QFETCH(QString, action);
        QFETCH(QString, answered);
        QFETCH(bool, online);
        const std::unique_ptr<HeadlessProgram> program = startOverTheLimit(false);
        QVERIFY(program);
        const uint id = waitForTheQuestion();
        QVERIFY2(id > 0, qPrintable(program->output()));
        const NotificationServerMock::Shown question = m_server->shown().at(id - 1);
        QCOMPARE(question.body, Exceeded);
        QCOMPARE(question.actions,
                 (QStringList{u"continue"_s, u"Continue"_s, u"disconnect"_s, u"Disconnect"_s}));
        // Nobody has answered yet: the recorder waits, the line stays up.
        QTest::qWait(1500);
        QVERIFY(m_network->fileShowsConnected());
        action.isEmpty() ? m_server->dismiss(id) : m_server->pressAction(id, action);

        QVERIFY2(program->waitForOutput(u"[answered "_s + answered + u']', 30'000),
                 qPrintable(program->output()));
        if (!online) {
            QVERIFY(NotificationServerMock::waitFor([&] { return !m_network->fileShowsConnected(); }));
            QVERIFY(NotificationServerMock::waitFor(
                [&] { return !shownWith(u"Taviro Disconnected"_s).isEmpty(); }));
            QCOMPARE(shownWith(u"Taviro Disconnected"_s).first().body,
                     u"Taviro has disconnected Home ISP."_s);
        } else {
            QTest::qWait(2000);
            QVERIFY(m_network->fileShowsConnected());
            QVERIFY(shownWith(u"Taviro Disconnected"_s).isEmpty());
        }
        QCOMPARE(program->endWith(SIGTERM), 0);
    }

    // "HangUpIfUsed": the hang-up is told with the limit that was passed.
    void aHangUpIsTold()
    {
        const std::unique_ptr<HeadlessProgram> program = startOverTheLimit(true);
        QVERIFY(program);
        QVERIFY2(NotificationServerMock::waitFor(
                     [&] { return !shownWith(u"Taviro Disconnected"_s).isEmpty(); }, 120),
                 qPrintable(program->output()));
        QCOMPARE(shownWith(u"Taviro Disconnected"_s).first().body,
                 u"Taviro has disconnected Home ISP.\n"_s + Exceeded);
        QVERIFY(!m_network->fileShowsConnected());
        QCOMPARE(program->endWith(SIGTERM), 0);
    }

    // Ended while its question waits: the question goes and the recorder ends as at any exit.
    void endsWhileItsQuestionWaits()
    {
        const std::unique_ptr<HeadlessProgram> program = startOverTheLimit(false);
        QVERIFY(program);
        const uint id = waitForTheQuestion();
        QVERIFY2(id > 0, qPrintable(program->output()));
        QCOMPARE(program->endWith(SIGTERM), 0);
        QVERIFY(m_server->closed().contains(id));
        QVERIFY2(!program->output().contains(u"Taviro Error"_s), qPrintable(program->output()));
    }
};

QTEST_GUILESS_MAIN(TestRecorderNotifications)
#include "tst_recordernotifications.moc"
