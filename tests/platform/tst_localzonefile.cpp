/*
 * Tests `LocalZoneFile` against a system time zone that changes while the program runs.
 * Bind-mounting a tzdata zone file over /etc/localtime in a private mount namespace swaps the zone
 * without touching the host. `initTestCase` needs root and the tzdata files and starts from Tokyo.
 * The tests then check that `pin` sets TZ to the system file only when TZ is unset, and that
 * `checkForChange` reports each swap once and then makes conversions follow it.
 */
#include "base/LocalZoneFile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTest>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

using namespace taviro;

namespace {

const char* const SystemZone = "/etc/localtime";

int offsetHoursNow()
{
    // In whole hours: +9 under Asia/Tokyo, -4 under America/Caracas.
    return QDateTime::currentDateTime().offsetFromUtc() / 3600;
}

} // namespace

// The system's time zone changed under the running program, played by a zone file mounted over
// /etc/localtime in a mount namespace of this test's own.
class TestLocalZoneFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (geteuid() != 0) {
            QSKIP("needs root for a mount namespace");
        }
        for (const char* zone : {"Asia/Tokyo", "America/Caracas"}) {
            if (!QFileInfo::exists(QString::fromUtf8(zoneFile(zone)))) {
                QSKIP("needs the zone files of tzdata");
            }
        }
        // Marking every mount below "/" private keeps the bind mounts that follow inside this
        // namespace instead of reaching the host.
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            QSKIP(qPrintable(QStringLiteral("no mount namespace of its own here: ") +
                             QString::fromLocal8Bit(std::strerror(errno))));
        }
        // A known zone to start from, whatever the machine's is.
        mountZone("Asia/Tokyo");
    }

    void aChangeOfTheSystemZoneIsFollowedAtTheNextLook()
    {
        unsetenv("TZ");
        LocalZoneFile::pin();
        QCOMPARE(qgetenv("TZ"), QByteArray(":/etc/localtime"));
        LocalZoneFile zone;
        QCOMPARE(offsetHoursNow(), 9);
        // Nothing has changed since `zone` was made, so there is nothing to report.
        QVERIFY(!zone.checkForChange());

        mountZone("America/Caracas");
        // Pinned: the file is not looked at for each conversion.
        QCOMPARE(offsetHoursNow(), 9);
        // Reports the swap once and makes conversions use the new zone; the next call reports
        // nothing.
        QVERIFY(zone.checkForChange());
        QCOMPARE(offsetHoursNow(), -4);
        QVERIFY(!zone.checkForChange());

        // Removing the top mount shows the Tokyo file mounted beneath it again.
        unmountZone();
        QVERIFY(zone.checkForChange());
        QCOMPARE(offsetHoursNow(), 9);
    }

    void aZoneChosenByThePersonIsLeftAlone()
    {
        // A TZ set by the person is kept by `pin`, and a later change of the file is not reported.
        qputenv("TZ", "America/Caracas");
        tzset();
        LocalZoneFile::pin();
        LocalZoneFile zone;
        mountZone("America/Caracas");
        QVERIFY(!zone.checkForChange());
        QCOMPARE(qgetenv("TZ"), QByteArray("America/Caracas"));
        QCOMPARE(offsetHoursNow(), -4);
        unmountZone();
    }

private:
    static QByteArray zoneFile(const char* zone) { return QByteArray("/usr/share/zoneinfo/") + zone; }

    static void mountZone(const char* zone)
    {
        QVERIFY(mount(zoneFile(zone).constData(), SystemZone, nullptr, MS_BIND, nullptr) == 0);
    }

    // With no flags `umount2` removes only the topmost mount on the file.
    static void unmountZone() { QVERIFY(umount2(SystemZone, 0) == 0); }
};

QTEST_GUILESS_MAIN(TestLocalZoneFile)
#include "tst_localzonefile.moc"
