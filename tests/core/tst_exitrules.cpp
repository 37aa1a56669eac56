/*
 * Checks which decision the app's exit returns for each way the program can be ended, and what the
 * exit leaves behind. Each case builds a MonitorRig, sets whether users are enabled, installs a
 * supervisor with a fixed answer and a restarter that counts its calls, marks a session in the
 * settings mirror and queues one prompt answer, then calls exit once. The checks cover the
 * decision, the database backup, the cleared mirror, the question shown, the force-quit option,
 * the restart count and whether the log stays open. Two more tests run a session on the rig's
 * clock and check what exit writes to the log and its backup, and that a cancelled exit leaves the
 * session recoverable.
 */
#include "MonitorRig.h"
#include "app/ExitRules.h"
#include "session/SessionMirror.h"
#include "storage/settings/OptionsSettings.h"
#include "storage/usagelog/DatabaseBackup.h"

#include <QFile>
#include <QTest>

using namespace taviro;

namespace {

// Answers every supervisor-password request with the value given at construction and ignores the
// flag passed in, so each data row decides whether the password is accepted.
class FixedSupervisor final : public SupervisorGate
{
public:
    explicit FixedSupervisor(bool confirms)
        : m_confirms(confirms)
    {}
    bool askSupervisorPassword(bool) override { return m_confirms; }

private:
    bool m_confirms;
};

} // namespace

class TestExitRules : public QObject
{
    Q_OBJECT

private slots:
    // An empty question column means the row expects no message at all. The rows show that an exit
    // by code or by the desktop session ending never asks, that an end from outside asks nothing
    // and restarts only when users are enabled, and that the exit command or the close box asks
    // the plain question without users and the supervised one with them.
    void decidesByHowTheProgramIsEnded_data()
    {
        QTest::addColumn<ExitReason>("mode");
        QTest::addColumn<bool>("usersEnabled");
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<bool>("supervisorConfirms");
        QTest::addColumn<QString>("question");
        QTest::addColumn<ExitDecision>("decision");

        const QString none;
        const QString plain = ExitRules::exitQuestion();
        const QString supervised = ExitRules::supervisedExitQuestion();
        QTest::newRow("by code") << ExitReason::ByCode << true << MessageAnswer::Cancel << false << none
                                 << ExitDecision::End;
        QTest::newRow("desktop session end")
            << ExitReason::SessionEnd << false << MessageAnswer::Cancel << false << none << ExitDecision::End;
        QTest::newRow("ended from outside") << ExitReason::EndedBySignal << false << MessageAnswer::Cancel
                                            << false << none << ExitDecision::End;
        // The same end from outside as the row above, but with users enabled the decision becomes
        // Restart instead of End.
        QTest::newRow("ended from outside, users")
            << ExitReason::EndedBySignal << true << MessageAnswer::Cancel << false << none
            << ExitDecision::Restart;
        QTest::newRow("exit confirmed")
            << ExitReason::ExitCommand << false << MessageAnswer::Ok << false << plain << ExitDecision::End;
        QTest::newRow("exit cancelled") << ExitReason::CloseBox << false << MessageAnswer::Cancel << false
                                        << plain << ExitDecision::Cancel;
        QTest::newRow("users, password given") << ExitReason::ExitCommand << true << MessageAnswer::Ok << true
                                               << supervised << ExitDecision::End;
        // The user said Ok, but a refused password still turns the exit into Cancel.
        QTest::newRow("users, password refused") << ExitReason::ExitCommand << true << MessageAnswer::Ok
                                                 << false << supervised << ExitDecision::Cancel;
        // The supervisor would confirm here, yet cancelling the question alone is expected to give
        // Cancel.
        QTest::newRow("users, cancelled") << ExitReason::CloseBox << true << MessageAnswer::Cancel << true
                                          << supervised << ExitDecision::Cancel;
    }

    void decidesByHowTheProgramIsEnded()
    {
        QFETCH(ExitReason, mode);
        QFETCH(bool, usersEnabled);
        QFETCH(MessageAnswer, answer);
        QFETCH(bool, supervisorConfirms);
        QFETCH(QString, question);
        QFETCH(ExitDecision, decision);
        MonitorRig rig;
        rig.app().supervision().setUsersEnabled(usersEnabled);
        rig.app().hooks().setSupervisor(std::make_unique<FixedSupervisor>(supervisorConfirms));
        int restarts = 0;
        // ++restarts is at least 1 after each call, so the restarter always reports success and
        // the count shows how often exit asked for a restart.
        rig.app().setRestarter([&restarts] { return ++restarts > 0; });
        // Marks a session as started, so the check below can show that exit clears the mark
        // whatever it decides.
        SessionMirror(*rig.settings).markStarted(rig.clock.now(), MonitorRig::Account, Supervision::World);
        rig.prompts.queueAnswer(answer);

        QCOMPARE(rig.app().exit(mode), decision);
        // Whatever follows, the log is backed up and the mirror cleared.
        QVERIFY(QFile::exists(DatabaseBackup::backupPathFor(rig.app().startup().databasePath())));
        QVERIFY(!SessionMirror(*rig.settings).isMarked());
        // Exactly one message is expected when the row names a question and none when it is empty,
        // so a row that must not ask fails if any prompt appears.
        QCOMPARE(rig.prompts.messages().size(), question.isEmpty() ? 0 : 1);
        if (!question.isEmpty()) {
            QCOMPARE(rig.prompts.messages().constFirst().text, question);
            QCOMPARE(rig.prompts.messages().constFirst().title, QStringLiteral("Taviro - Exit?"));
        }
        // The force-quit option is expected to be set only when the decision is Restart.
        QCOMPARE(OptionsSettings(*rig.settings).forceQuit(), decision == ExitDecision::Restart);
        QCOMPARE(restarts, decision == ExitDecision::Restart ? 1 : 0);
        // Only a cancelled exit keeps the log open; End and Restart both close it.
        QCOMPARE(rig.log().isOpen(), decision == ExitDecision::Cancel);
    }

    // The connection starts a session at 10:00:00 on the rig's clock, and seven ticks later the
    // end from outside must close it at 10:00:07 with 7 / 3600 hours recorded.
    void endsARunningSessionAtTheMomentOfTheExit()
    {
        MonitorRig rig;
        rig.network.connect(MonitorRig::Account);
        rig.tickAfter(0);
        rig.tickFor(7);
        QCOMPARE(rig.app().exit(ExitReason::EndedBySignal), ExitDecision::End);
        UsageLog log;
        // Opens the database file directly, with the same key as the other tests, to read what
        // exit wrote after the app is done with it.
        log.open(rig.app().startup().databasePath(), QStringLiteral("Rb8Vq-Ge"));
        const std::optional<SessionRow> row = log.row({rig.clock.now().date(), QTime(10, 0, 0)});
        QCOMPARE(row->TimeLogOff, QTime(10, 0, 7));
        QCOMPARE(row->TotalSessionTime, 7 / 3600.0);
        UsageLog backup;
        backup.open(DatabaseBackup::backupPathFor(rig.app().startup().databasePath()),
                    QStringLiteral("Rb8Vq-Ge"));
        // The backup holds the same row as the log, so the session was closed before the backup
        // was taken.
        QCOMPARE(backup.row({rig.clock.now().date(), QTime(10, 0, 0)}), row);
    }

    // Two ticks, a cancelled exit, then one more tick: the mirror must still be marked and show 2
    // + 1 = 3 seconds, so it keeps following the session after the cancel, while the log row still
    // has no log-off time.
    void keepsACancelledExitsSessionRecoverable()
    {
        MonitorRig rig;
        rig.network.connect(MonitorRig::Account);
        rig.tickAfter(0);
        rig.tickFor(2);
        rig.prompts.queueAnswer(MessageAnswer::Cancel);
        QCOMPARE(rig.app().exit(ExitReason::CloseBox), ExitDecision::Cancel);
        QVERIFY(SessionMirror(*rig.settings).isMarked());
        rig.tickAfter(1);
        QVERIFY(!rig.row(rig.clock.now().date(), QTime(10, 0, 0))->TimeLogOff);
        QCOMPARE(SessionMirror(*rig.settings).interruptedSession()->TotalSessionTime, 3 / 3600.0);
    }
};

QTEST_GUILESS_MAIN(TestExitRules)
#include "tst_exitrules.moc"
