#include "PrivateBus.h"
#include "prompts/DesktopNotifications.h"
#include "prompts/NotifiedUsageLimit.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QTest>
#include <QTimer>

using namespace taviro;

Q_DECLARE_METATYPE(taviro::UsageLimitAnswer)

namespace {

const QString MockInterface = QStringLiteral("org.freedesktop.DBus.Mock");

} // namespace

// The usage-limit question as a notification, against dbusmock's notification server on a bus of
// the test's own.
class TestDesktopNotifications : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PrivateBus> m_bus;
    QProcess m_server;

    QDBusMessage mockCall(const QString& method, const QVariantList& arguments)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(DesktopNotifications::Service,
                                                           DesktopNotifications::Path, MockInterface, method);
        call.setArguments(arguments);
        return m_bus->bus().call(call, QDBus::Block, 10000);
    }

    // The arguments of every Notify the server has had.
    QList<QVariantList> notifyCalls()
    {
        const QDBusMessage reply = mockCall(QStringLiteral("GetMethodCalls"), {QStringLiteral("Notify")});
        QList<QVariantList> calls;
        const QDBusArgument list = reply.arguments().value(0).value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            quint64 time = 0;
            QVariantList arguments;
            list.beginStructure();
            list >> time >> arguments;
            list.endStructure();
            calls.append(arguments);
        }
        list.endArray();
        return calls;
    }

    static QStringList texts(const QVariant& value)
    {
        if (value.canConvert<QDBusArgument>()) {
            QStringList list;
            value.value<QDBusArgument>() >> list;
            return list;
        }
        return value.toStringList();
    }

private slots:
    void init()
    {
        const QString unavailable = PrivateBus::unavailableReason(QStringLiteral("notification_daemon"));
        if (!unavailable.isEmpty()) {
            QSKIP(qPrintable(unavailable));
        }
        m_bus = std::make_unique<PrivateBus>();
        QString problem;
        QVERIFY2(m_bus->start(&problem), qPrintable(problem));
        QVERIFY2(m_bus->startTemplate(m_server, QStringLiteral("notification_daemon"), {}, &problem),
                 qPrintable(problem));
        QVERIFY2(m_bus->waitForService(DesktopNotifications::Service, m_server, &problem),
                 qPrintable(problem));
    }

    void cleanup()
    {
        PrivateBus::stop(m_server);
        m_bus.reset();
    }

    void answersAsTheDialogsButtons_data()
    {
        QTest::addColumn<bool>("countdown");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("key");
        QTest::addColumn<UsageLimitAnswer>("answer");
        QTest::newRow("Continue pressed") << true << QStringLiteral("ActionInvoked")
                                          << NotifiedUsageLimit::ContinueKey << UsageLimitAnswer::Continue;
        QTest::newRow("Disconnect pressed")
            << false << QStringLiteral("ActionInvoked") << NotifiedUsageLimit::DisconnectKey
            << UsageLimitAnswer::Disconnect;
        QTest::newRow("closed without a choice")
            << false << QStringLiteral("NotificationClosed") << QString() << UsageLimitAnswer::Continue;
        // Closing it stops no countdown: the countdown runs out and hangs up.
        QTest::newRow("closed during the countdown")
            << true << QStringLiteral("NotificationClosed") << QString() << UsageLimitAnswer::Disconnect;
        QTest::newRow("countdown runs out") << true << QString() << QString() << UsageLimitAnswer::Disconnect;
    }

    void answersAsTheDialogsButtons()
    {
        QFETCH(bool, countdown);
        QFETCH(QString, signal);
        QFETCH(QString, key);
        QFETCH(UsageLimitAnswer, answer);

        DesktopNotifications notifications(m_bus->bus());
        QVERIFY(notifications.isAvailable());
        NotifiedUsageLimit asker(notifications);
        // Long enough for the answer to come first where one is sent.
        asker.setSecondLength(countdown && !signal.isEmpty() && !key.isEmpty() ? 1000 : 20);
        UsageLimitRequest request{QStringLiteral("Data Limit Warning"),
                                  QStringLiteral("You have less than 5 MB available to download until you "
                                                 "reach your Monthly Data Limit!"),
                                  countdown};
        QList<QVariantList> shown;
        // Answered from inside the wait, once the notification is there.
        QTimer answerer;
        answerer.setInterval(10);
        connect(&answerer, &QTimer::timeout, this, [&] {
            shown = notifyCalls();
            if (shown.isEmpty()) {
                return;
            }
            answerer.stop();
            if (signal.isEmpty()) {
                return;
            }
            const uint id = 1;
            const QVariantList arguments =
                signal == QStringLiteral("ActionInvoked") ? QVariantList{id, key} : QVariantList{id, 2u};
            mockCall(QStringLiteral("EmitSignal"),
                     {DesktopNotifications::Interface, signal,
                      signal == QStringLiteral("ActionInvoked") ? QStringLiteral("us") : QStringLiteral("uu"),
                      arguments});
        });
        answerer.start();
        QCOMPARE(asker.ask(request), std::optional(answer));

        QCOMPARE(shown.size(), 1);
        const QVariantList& notify = shown.first();
        QCOMPARE(notify.value(3).toString(), request.title);
        QCOMPARE(notify.value(4).toString(),
                 countdown ? request.message + QStringLiteral("\n30 Seconds Until Disconnection")
                           : request.message);
        QCOMPARE(texts(notify.value(5)),
                 (QStringList{NotifiedUsageLimit::ContinueKey, QStringLiteral("Continue"),
                              NotifiedUsageLimit::DisconnectKey, QStringLiteral("Disconnect")}));
    }

    void noServerLeavesItToTheDialog()
    {
        PrivateBus::stop(m_server);
        DesktopNotifications notifications(m_bus->bus());
        QVERIFY(!notifications.isAvailable());
        QCOMPARE(NotifiedUsageLimit(notifications).ask({QStringLiteral("Title"), QStringLiteral("Message")}),
                 std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestDesktopNotifications)
#include "tst_desktopnotifications.moc"
