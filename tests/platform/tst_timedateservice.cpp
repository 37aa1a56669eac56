/*
 * Checks that TimedateService changes the system date through the timedate1 interface, and that it
 * reports a refusal and a missing bus. initTestCase starts one private bus and one
 * python3-dbusmock timedated mock for the whole case, and skips it when the template cannot run.
 * The mock writes every call it receives to a log file, which the tests read back.
 */
#include "MockClock.h"
#include "PrivateBus.h"
#include "base/TimedateService.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QTest>

using namespace taviro;

namespace {
const QString Service = QStringLiteral("org.freedesktop.timedate1");
} // namespace

// The date service of the system, played by python3-dbusmock's timedated template on a private bus.
class TestTimedateService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // An empty reason means the template can run; otherwise the whole case is skipped instead
        // of failed.
        const QString unavailable = PrivateBus::unavailableReason(QStringLiteral("timedated"));
        if (!unavailable.isEmpty()) {
            QSKIP(qPrintable(unavailable));
        }
        QString problem;
        // The three steps are joined with &&, so the first failure stops the others and leaves its
        // reason in problem.
        QVERIFY2(m_bus.start(&problem) &&
                     m_bus.startTemplate(m_mock, QStringLiteral("timedated"),
                                         {QStringLiteral("-l"), callLog()}, &problem) &&
                     m_bus.waitForService(Service, m_mock, &problem),
                 qPrintable(problem));
        m_connection = m_bus.bus();
    }

    void cleanupTestCase() { PrivateBus::stop(m_mock); }

    void setsTheDateAndKeepsTheTime()
    {
        MockClock clock(QDateTime(QDate(2026, 3, 14), QTime(10, 20, 30)));
        TimedateService service(clock, m_connection);
        const DateChangeResult result = service.setSystemDate(QDate(2026, 3, 12));
        QVERIFY2(result.ok, qPrintable(result.message));
        // SetTime takes microseconds since the epoch, so milliseconds are multiplied by 1000. The
        // new day keeps the clock's time of 10:20:30; relative is false and interactive is true.
        const qint64 expected = QDateTime(QDate(2026, 3, 12), QTime(10, 20, 30)).toMSecsSinceEpoch() * 1000;
        QFile log(callLog());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(
            QString::fromUtf8(log.readAll()).contains(QStringLiteral("SetTime %1 False True").arg(expected)));
    }

    void saysWhyTheServiceRefused()
    {
        // dbusmock's AddMethod replaces SetTime on the running mock with code that raises this
        // error. The replacement stays for the rest of the case, and test slots run in the order
        // they are declared, so this runs after the date was set.
        QDBusMessage replace = QDBusMessage::createMethodCall(
            Service, QStringLiteral("/org/freedesktop/timedate1"),
            QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("AddMethod"));
        // Arguments: interface, method name, in-signature "xbb", no out-signature, and the Python
        // body to run.
        replace << Service << QStringLiteral("SetTime") << QStringLiteral("xbb") << QString()
                << QStringLiteral(
                       "raise dbus.exceptions.DBusException('Automatic time synchronization is enabled', "
                       "name='org.freedesktop.timedate1.AutomaticTimeSyncEnabled')");
        QCOMPARE(m_connection.call(replace).type(), QDBusMessage::ReplyMessage);

        MockClock clock;
        const DateChangeResult result =
            TimedateService(clock, m_connection).setSystemDate(QDate(2026, 3, 12));
        QVERIFY(!result.ok);
        QVERIFY2(result.message.contains(QStringLiteral("Automatic time synchronization is enabled")),
                 qPrintable(result.message));
    }

    void saysSoWithoutABus()
    {
        MockClock clock;
        // A connection with a name that was never opened is not connected, so the call cannot be
        // made; any non-empty message is accepted.
        const DateChangeResult result = TimedateService(clock, QDBusConnection(QStringLiteral("no such bus")))
                                            .setSystemDate(QDate(2026, 3, 12));
        QVERIFY(!result.ok);
        QVERIFY(!result.message.isEmpty());
    }

private:
    // dbusmock writes every call it receives here.
    QString callLog() const { return m_bus.filePath(QStringLiteral("timedated-calls.log")); }

    PrivateBus m_bus;
    QProcess m_mock;
    // Holds no bus until initTestCase replaces it with the private bus's connection.
    QDBusConnection m_connection{QStringLiteral("unset")};
};

QTEST_GUILESS_MAIN(TestTimedateService)
#include "tst_timedateservice.moc"
