/*
 * Drives MeteredAtWarning through a month's usage against NetworkManagerMock on a private bus. It
 * checks that the Wi-Fi device's applied connection gets connection.metered once usage reaches the
 * limit minus the warning. It also checks that the mark goes again at a new month, at a higher
 * limit, or on clear(). init() gives each test a fresh bus with one device carrying the "Home ISP"
 * profile as primary, plus Python bodies for GetAppliedConnection and Reapply that keep the
 * applied settings and a version on the device object. The test writes settings, logs usage rows
 * and calls refreshTotals(), then reads the applied and saved settings back over D-Bus.
 */
#include "MockClock.h"
#include "NetworkManagerMock.h"
#include "TempUsageLog.h"
#include "accounts/UsageTotals.h"
#include "net/InterfacesConnectionLayer.h"
#include "net/NetworkManagerConnectionLayer.h"
#include "session/MeteredAtWarning.h"
#include "storage/SettingsStore.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QTest>

using namespace taviro;

namespace {

using ConnectionSettings = QMap<QString, QVariantMap>;

// Passed as the active connection's state so the layer treats the connection as connected.
constexpr uint Activated = 2;
// Serves both as the profile's id and as the account whose settings and log rows the test writes.
const QString HomeIsp = QStringLiteral("Home ISP");

// The device's side of NetworkManager's Reapply: the settings applied to it, with the version that
// a change must name.
const QString GetApplied = QStringLiteral(
    "ret = (getattr(self, 'applied', {'connection': {'id': 'Home ISP', 'type': '802-11-wireless'}}), "
    "dbus.UInt64(getattr(self, 'version', 1)))");
// Reapply refuses with VersionIdMismatch unless args[1] equals the stored version; otherwise it
// stores args[0] and bumps the version. A caller must therefore read the current version through
// GetAppliedConnection first. Example: the first read returns 1, a Reapply naming 1 succeeds and
// the version becomes 2, and a second Reapply still naming 1 is refused.
const QString Reapply = QStringLiteral("if args[1] != getattr(self, 'version', 1):\n"
                                       "    raise dbus.exceptions.DBusException('changed', "
                                       "name='org.freedesktop.NetworkManager.Device.VersionIdMismatch')\n"
                                       "self.applied = args[0]\n"
                                       "self.version = getattr(self, 'version', 1) + 1\n");

} // namespace

// The connection marked as metered at the month's data warning, on NetworkManager's stand-in.
class TestMeteredAtWarning : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<NetworkManagerMock> m_mock;
    QString m_device;
    QString m_profile;

    // The settings arrive as a QDBusArgument, since a{sa{sv}} has no automatic conversion;
    // qdbus_cast relies on the registration done in initTestCase.
    ConnectionSettings settingsFrom(const QDBusMessage& reply)
    {
        return qdbus_cast<ConnectionSettings>(reply.arguments().value(0).value<QDBusArgument>());
    }

    // The device's connection.metered as NetworkManager applies it: 1 marked, 0 as the profile says.
    int appliedMetered()
    {
        const QDBusMessage reply = m_mock->call(m_device, NetworkManagerMock::DeviceInterface,
                                                QStringLiteral("GetAppliedConnection"), {0u});
        // A missing "metered" key falls back to 0, so an applied connection that was never marked
        // reads as 0.
        return settingsFrom(reply)
            .value(QStringLiteral("connection"))
            .value(QStringLiteral("metered"), 0)
            .toInt();
    }

    bool profileSaysMetered()
    {
        const QDBusMessage reply =
            m_mock->call(m_profile, QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection"),
                         QStringLiteral("GetSettings"), {});
        // Checks only that the key exists in the saved profile, so any metered value written into
        // the profile, marked or not, would make this true.
        return settingsFrom(reply).value(QStringLiteral("connection")).contains(QStringLiteral("metered"));
    }

private slots:
    void initTestCase() { qDBusRegisterMetaType<ConnectionSettings>(); }

    void init()
    {
        // A non-empty reason means the mock cannot run here, and the test is skipped rather than
        // failed.
        const QString unavailable = NetworkManagerMock::unavailableReason();
        if (!unavailable.isEmpty()) {
            QSKIP(qPrintable(unavailable));
        }
        m_mock = std::make_unique<NetworkManagerMock>();
        QString problem;
        QVERIFY2(m_mock->start(&problem), qPrintable(problem));
        m_device = m_mock->addWiFiDevice(QStringLiteral("wlan0"), QStringLiteral("wlan0"));
        m_profile = m_mock->addProfile(HomeIsp, QStringLiteral("802-11-wireless"));
        const QString active =
            m_mock->addActiveConnection({m_device}, m_profile, QStringLiteral("wifi"), Activated);
        m_mock->setPrimaryConnection(active);
        // "u" is the flags argument, and the reply is the settings followed by the version ("t").
        m_mock->addMethod(m_device, NetworkManagerMock::DeviceInterface,
                          QStringLiteral("GetAppliedConnection"), QStringLiteral("u"),
                          QStringLiteral("a{sa{sv}}t"), GetApplied);
        m_mock->addMethod(m_device, NetworkManagerMock::DeviceInterface, QStringLiteral("Reapply"),
                          QStringLiteral("a{sa{sv}}tu"), QString(), Reapply);
    }

    void cleanup() { m_mock.reset(); }

    // 1,000 MB a month with the warning 100 MB before: marked from 900 MB on, until the new month
    // or a higher limit, and taken off at the end.
    void markedFromTheWarningUntilTheMonthEnds()
    {
        TempUsageLog log;
        SettingsStore settings(log.profile.filePath(QStringLiteral("settings.db")));
        settings.writeSetting(HomeIsp, QStringLiteral("2LimitData"), QStringLiteral("1000"));
        settings.writeSetting(HomeIsp, QStringLiteral("WarnMeTime"), QStringLiteral("100"));
        // Limit 1000 MB and warning 100 MB put the marking threshold at 1000 − 100 = 900 MB for
        // the month.
        settings.writeSetting(HomeIsp, QStringLiteral("MeteredAtWarning"), QStringLiteral("1"));
        MockClock clock(QDateTime(QDate(2026, 12, 20), QTime(12, 0, 0)));
        ConnectionOptions options;
        options.dbusConnectionName = m_mock->connectionName();
        NetworkManagerConnectionLayer layer(m_mock->bus(), options, clock);
        UsageFigures figures;
        UsageTotals totals(clock, settings, log.log, figures);
        MeteredAtWarning metered(settings, totals, figures, layer);
        QVERIFY(layer.isConnected());
        // Totals are kept per account, so they follow the account of the connection the layer sees
        // as active.
        totals.setAccount(layer.active().account);
        // Each call logs one session for the day and refreshes the totals, which is the point
        // where MeteredAtWarning gets to react.
        const auto use = [&](const QDate& date, double megabytes) {
            log.log.addRow(
                {date, QTime(9, 0, 0), 1, megabytes, QTime(10, 0, 0), HomeIsp, QStringLiteral("World")});
            totals.refreshTotals();
        };

        // 850 MB is below the 900 MB threshold, so nothing is marked yet.
        use(QDate(2026, 12, 5), 850);
        QVERIFY(!metered.isMarked());
        QCOMPARE(appliedMetered(), 0);

        // 850 + 60 = 910 MB reaches 900, so the applied connection is marked, while the saved
        // profile stays untouched.
        use(QDate(2026, 12, 20), 60);
        QVERIFY(metered.isMarked());
        QCOMPARE(appliedMetered(), 1);
        QVERIFY(!profileSaysMetered());

        // December's usage no longer counts in January, so the mark comes off on the first refresh
        // of the new month.
        clock.setNow(QDateTime(QDate(2027, 1, 1), QTime(0, 0, 5)));
        totals.refreshTotals();
        QVERIFY(!metered.isMarked());
        QCOMPARE(appliedMetered(), 0);

        use(QDate(2027, 1, 1), 950);
        QCOMPARE(appliedMetered(), 1);
        // With a 5000 MB limit the threshold becomes 4900 MB, and January's 950 MB falls below it.
        settings.writeSetting(HomeIsp, QStringLiteral("2LimitData"), QStringLiteral("5000"));
        totals.refreshTotals();
        QCOMPARE(appliedMetered(), 0);

        settings.writeSetting(HomeIsp, QStringLiteral("2LimitData"), QStringLiteral("1000"));
        totals.refreshTotals();
        QCOMPARE(appliedMetered(), 1);
        // clear() removes the mark from the applied connection and still leaves the profile
        // without one.
        metered.clear();
        QCOMPARE(appliedMetered(), 0);
        QVERIFY(!profileSaysMetered());
    }

    void theInterfacesBackendCannot()
    {
        MockClock clock;
        InterfacesConnectionLayer layer(ConnectionOptions(), clock);
        QString problem;
        // The interfaces backend refuses to mark and explains why in the problem text.
        QVERIFY(!layer.markMetered(true, &problem));
        QCOMPARE(problem, QStringLiteral("The interfaces backend cannot mark a connection as metered."));
    }
};

QTEST_GUILESS_MAIN(TestMeteredAtWarning)
#include "tst_meteredatwarning.moc"
