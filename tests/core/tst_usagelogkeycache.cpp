/*
 * Checks the command-line key cache kept in a profile directory. keep() stores a raw key for a log
 * only when the password opens that log. rawKey() hands back a key that opens that log alone. The
 * stored file has mode 0600, does not hold the password, and is not read through a symbolic link.
 */
#include "TempProfile.h"
#include "storage/SqliteConnection.h"
#include "storage/usagelog/UsageLog.h"
#include "storage/usagelog/UsageLogConnection.h"
#include "storage/usagelog/UsageLogError.h"
#include "storage/usagelog/UsageLogKeyCache.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

using namespace taviro;
using namespace Qt::StringLiterals;

namespace {

const QString Key = u"Rb8Vq-Ge"_s;

// Creates an encrypted log at path holding one row, so the file has content and its own salt; the
// log closes when it leaves scope.
void createLog(const QString& path, const QString& key)
{
    UsageLog log;
    log.open(path, key);
    log.addRow({QDate(2026, 3, 1), QTime(8, 0, 0), 1.0, 2.0, QTime(9, 0, 0), u"Home ISP"_s, {}});
}

// Reports whether a read-only connection accepts key, turning the UsageLogError of a refused key
// into false.
bool opens(const QString& path, const QString& key)
{
    try {
        UsageLogConnection::OpenReadOnly(path, key);
        return true;
    } catch (const UsageLogError&) {
        return false;
    }
}

} // namespace

// The key the recorder keeps for the command line: it opens its own log and no other, and the
// file is private.
class TestUsageLogKeyCache : public QObject
{
    Q_OBJECT

private slots:
    void keptKeyOpensItsLogOnly()
    {
        TempProfile profile;
        const QString log = profile.filePath(u"Taviro3.mdb"_s);
        const QString other = profile.filePath(u"Other.mdb"_s);
        createLog(log, Key);
        createLog(other, Key);
        const UsageLogKeyCache cache(profile.path());
        QVERIFY(cache.rawKey(log).isEmpty());

        cache.keep(log, Key);
        const QString raw = cache.rawKey(log);
        // The kept key comes back in an x'...' form rather than as the password, yet it opens the
        // log by itself.
        QVERIFY(raw.startsWith(u"x'"_s));
        QVERIFY(opens(log, raw));
        // Another file has another salt: no key for it.
        QVERIFY(cache.rawKey(other).isEmpty());
        struct stat status{};
        QCOMPARE(::stat(QFile::encodeName(cache.filePath()).constData(), &status), 0);
        // Only the owner may read and write the cache file; masking with 0777 drops the file-type
        // bits of st_mode.
        QCOMPARE(status.st_mode & 0777, 0600U);
        QFile file(cache.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains(Key.toUtf8()));

        // A wrong password keeps nothing; the key kept before stays.
        cache.keep(other, u"wrong"_s);
        QCOMPARE(cache.rawKey(log), raw);
    }

    void aSymlinkIsNotRead()
    {
        TempProfile profile;
        const QString log = profile.filePath(u"Taviro3.mdb"_s);
        createLog(log, Key);
        TempProfile elsewhere;
        UsageLogKeyCache(elsewhere.path()).keep(log, Key);
        const UsageLogKeyCache cache(profile.path());
        // The profile's cache path becomes a symbolic link to a cache that holds a valid key for
        // this log, so an empty answer shows the link was not followed.
        QVERIFY(QFile::link(UsageLogKeyCache(elsewhere.path()).filePath(), cache.filePath()));
        QVERIFY(cache.rawKey(log).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestUsageLogKeyCache)
#include "tst_usagelogkeycache.moc"
