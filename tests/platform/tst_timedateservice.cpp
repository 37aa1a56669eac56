#include "MockClock.h"
#include "monitor/TimedateService.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace taviro;

namespace {
const QString Python = QStringLiteral("/usr/bin/python3");
const QString Service = QStringLiteral("org.freedesktop.timedate1");
} // namespace

// The date service of the system, played by python3-dbusmock's timedated template on a private bus.
class TestTimedateService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
            QSKIP("dbus-daemon is not installed");
        }
        QProcess probe;
        probe.start(Python, {QStringLiteral("-c"), QStringLiteral("import dbusmock")});
        if (!probe.waitForFinished() || probe.exitCode() != 0) {
            QSKIP("python3-dbusmock is not installed for /usr/bin/python3");
        }
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        QVERIFY(m_bus.waitForReadyRead(5000));
        const QString address = QString::fromLocal8Bit(m_bus.readLine()).trimmed();
        m_connection = QDBusConnection::connectToBus(address, QStringLiteral("timedate-test"));
        QVERIFY(m_connection.isConnected());

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        m_mock.setProcessEnvironment(environment);
        m_mock.start(Python, {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session"),
                              QStringLiteral("-t"), QStringLiteral("timedated"), QStringLiteral("-l"), logPath()});
        QTRY_VERIFY_WITH_TIMEOUT(m_connection.interface()->isServiceRegistered(Service), 10'000);
    }

    void cleanupTestCase()
    {
        m_mock.kill();
        m_mock.waitForFinished();
        m_bus.kill();
        m_bus.waitForFinished();
    }

    void setsTheDateAndKeepsTheTime()
    {
        MockClock clock(QDateTime(QDate(2026, 3, 14), QTime(10, 20, 30)));
        TimedateService service(clock, m_connection);
        const DateChangeResult result = service.setSystemDate(QDate(2026, 3, 12));
        QVERIFY2(result.ok, qPrintable(result.message));
        const qint64 expected = QDateTime(QDate(2026, 3, 12), QTime(10, 20, 30)).toMSecsSinceEpoch() * 1000;
        QFile log(logPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll()).contains(QStringLiteral("SetTime %1 False True").arg(expected)));
    }

    void saysWhyTheServiceRefused()
    {
        QDBusMessage replace = QDBusMessage::createMethodCall(Service, QStringLiteral("/org/freedesktop/timedate1"),
                                                              QStringLiteral("org.freedesktop.DBus.Mock"),
                                                              QStringLiteral("AddMethod"));
        replace << Service << QStringLiteral("SetTime") << QStringLiteral("xbb") << QString()
                << QStringLiteral("raise dbus.exceptions.DBusException('Automatic time synchronization is enabled', "
                                  "name='org.freedesktop.timedate1.AutomaticTimeSyncEnabled')");
        QCOMPARE(m_connection.call(replace).type(), QDBusMessage::ReplyMessage);

        MockClock clock;
        const DateChangeResult result = TimedateService(clock, m_connection).setSystemDate(QDate(2026, 3, 12));
        QVERIFY(!result.ok);
        QVERIFY2(result.message.contains(QStringLiteral("Automatic time synchronization is enabled")),
                 qPrintable(result.message));
    }

    void saysSoWithoutABus()
    {
        MockClock clock;
        const DateChangeResult result =
            TimedateService(clock, QDBusConnection(QStringLiteral("no such bus"))).setSystemDate(QDate(2026, 3, 12));
        QVERIFY(!result.ok);
        QVERIFY(!result.message.isEmpty());
    }

private:
    QString logPath() const { return m_folder.filePath(QStringLiteral("timedated.log")); }

    QTemporaryDir m_folder;
    QProcess m_bus;
    QProcess m_mock;
    QDBusConnection m_connection{QStringLiteral("unset")};
};

QTEST_GUILESS_MAIN(TestTimedateService)
#include "tst_timedateservice.moc"
