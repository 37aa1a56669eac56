/*
 * Runs the usage-limit question through desktop notifications against a mock notification server
 * that `init` starts fresh for each test function and `cleanup` drops. While `ask` waits, a timer
 * polls the server until the notification appears and then presses an action or dismisses it.
 * After the answer, the server's record of what was shown is checked: summary, body, action pairs,
 * the in-place updates of a countdown, and whether the notification was closed at the end.
 */
#include "NotificationServerMock.h"
#include "prompts/DesktopNotifications.h"
#include "prompts/NotifiedUsageLimit.h"

#include <QTest>
#include <QTimer>

using namespace taviro;

// Lets `UsageLimitAnswer` serve as a column type for `addColumn` and `QFETCH`.
Q_DECLARE_METATYPE(taviro::UsageLimitAnswer)

// The usage-limit question as a notification, against dbusmock's notification server on a bus of
// the test's own.
class TestDesktopNotifications : public QObject
{
    Q_OBJECT

private:
    // Made anew by `init` for each test function; the rows below refer to the first notification
    // as id 1.
    std::unique_ptr<NotificationServerMock> m_server;

private slots:
    void init()
    {
        QString skip;
        QString problem;
        m_server = NotificationServerMock::started(&skip, &problem);
        // The skip reason is checked first, so a machine that lacks the mock's means skips instead
        // of failing; a null server with no skip reason fails with `problem`.
        if (!skip.isEmpty()) {
            QSKIP(qPrintable(skip));
        }
        QVERIFY2(m_server, qPrintable(problem));
    }

    void cleanup() { m_server.reset(); }

    void answersAsTheDialogsButtons_data()
    {
        QTest::addColumn<bool>("countdown");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("key");
        QTest::addColumn<UsageLimitAnswer>("answer");
        // Only this row answers while the countdown runs, which is why the second length is
        // stretched to 1000 ms for it.
        QTest::newRow("Continue pressed") << true << QStringLiteral("ActionInvoked")
                                          << NotifiedUsageLimit::ContinueKey << UsageLimitAnswer::Continue;
        QTest::newRow("Disconnect pressed")
            << false << QStringLiteral("ActionInvoked") << NotifiedUsageLimit::DisconnectKey
            << UsageLimitAnswer::Disconnect;
        // With no countdown, closing the notification counts as Continue.
        QTest::newRow("closed without a choice")
            << false << QStringLiteral("NotificationClosed") << QString() << UsageLimitAnswer::Continue;
        // Closing it stops no countdown: the countdown runs out and hangs up.
        QTest::newRow("closed during the countdown")
            << true << QStringLiteral("NotificationClosed") << QString() << UsageLimitAnswer::Disconnect;
        // No one answers; with 20 ms seconds the 30 second countdown ends after about 600 ms and
        // hangs up.
        QTest::newRow("countdown runs out") << true << QString() << QString() << UsageLimitAnswer::Disconnect;
    }

    void answersAsTheDialogsButtons()
    {
        QFETCH(bool, countdown);
        QFETCH(QString, signal);
        QFETCH(QString, key);
        QFETCH(UsageLimitAnswer, answer);

        DesktopNotifications notifications(m_server->bus().bus());
        QVERIFY(notifications.isAvailable());
        NotifiedUsageLimit asker(notifications);
        // Long enough for the answer to come first where one is sent.
        asker.setSecondLength(countdown && !signal.isEmpty() && !key.isEmpty() ? 1000 : 20);
        UsageLimitRequest request{QStringLiteral("Data Limit Warning"),
                                  QStringLiteral("You have less than 5 MB available to download until you "
                                                 "reach your Monthly Data Limit!"),
                                  countdown};
        // Answered from inside the wait, once the notification is there.
        QTimer answerer;
        // Polls every 10 ms and does nothing until the server has shown something, so the press or
        // dismissal always targets an existing notification; stopping first means it answers only
        // once.
        answerer.setInterval(10);
        connect(&answerer, &QTimer::timeout, this, [&] {
            if (m_server->shown().isEmpty()) {
                return;
            }
            answerer.stop();
            if (signal == QStringLiteral("ActionInvoked")) {
                m_server->pressAction(1, key);
            } else if (!signal.isEmpty()) {
                m_server->dismiss(1);
            }
        });
        answerer.start();
        // `ask` blocks while keeping events flowing, which is what lets the timer fire; an empty
        // optional would mean notifications could not take the question.
        QCOMPARE(asker.ask(request), std::optional(answer));

        const QList<NotificationServerMock::Shown> shown = m_server->shown();
        QVERIFY(!shown.isEmpty());
        // A replaces id of 0 asks the server for a new notification.
        QCOMPARE(shown.first().replacesId, 0u);
        QCOMPARE(shown.first().summary, request.title);
        QCOMPARE(shown.first().body,
                 countdown ? request.message + QStringLiteral("\n30 Seconds Until Disconnection")
                           : request.message);
        // Actions come as pairs of key then label, Continue first.
        QCOMPARE(shown.first().actions,
                 (QStringList{NotifiedUsageLimit::ContinueKey, QStringLiteral("Continue"),
                              NotifiedUsageLimit::DisconnectKey, QStringLiteral("Disconnect")}));
        if (countdown && signal.isEmpty()) {
            // Each second changes the one notification in place, down to none left.
            QCOMPARE(shown.size(), 31);
            for (qsizetype index = 1; index < shown.size(); ++index) {
                QCOMPARE(shown.at(index).replacesId, 1u);
            }
            QCOMPARE(shown.at(1).body, request.message + QStringLiteral("\n29 Seconds Until Disconnection"));
            QCOMPARE(shown.last().body, request.message + QStringLiteral("\n0 Seconds Until Disconnection"));
        }
        // The question has ended: nothing of it stays on the screen (unless the person closed it).
        if (signal != QStringLiteral("NotificationClosed")) {
            // Skipped for the closing rows because the notification is already gone there.
            QVERIFY(NotificationServerMock::waitFor([&] { return m_server->closed().contains(1u); }));
        }
    }

    void noServerLeavesItToTheDialog()
    {
        // The bus stays up but nothing serves notifications on it, so `ask` gives no answer and
        // the question is left to the dialog.
        m_server->stopServer();
        DesktopNotifications notifications(m_server->bus().bus());
        QVERIFY(!notifications.isAvailable());
        QCOMPARE(NotifiedUsageLimit(notifications).ask({QStringLiteral("Title"), QStringLiteral("Message")}),
                 std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestDesktopNotifications)
#include "tst_desktopnotifications.moc"
