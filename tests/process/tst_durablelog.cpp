// The usage log under damage, a wrong key, a full or read-only disk and odd file names, with a
// real headless program: every row of the log is still there afterwards, and no file that is not
// the program's own is touched.
#include "HeadlessProgram.h"
#include "PrivateMounts.h"
#include "SimulatedNetwork.h"
#include "TempProfile.h"
#include "session/CrashRecovery.h"
#include "session/SessionMirror.h"
#include "storage/SettingsStore.h"
#include "storage/SqliteConnection.h"
#include "storage/usagelog/DatabaseBackup.h"
#include "storage/usagelog/UsageLog.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <chrono>
#include <csignal>
#include <functional>
#include <limits>
#include <memory>
#include <unistd.h>

using namespace taviro;

namespace {

// A megabyte of 2^20 bytes, passed to the simulated connection and used for the size of the small
// disks.
constexpr quint64 Megabyte = 1048576;
const QString Account = QStringLiteral("Home ISP");
const QString Key = QStringLiteral("Rb8Vq-Ge");
// 3029 rows at two a day span 1515 days from 2018-01-01.
constexpr int FixtureRows = 3029;
// readsTheMirrorBackUnderAnotherLocale skips when this library is absent.
const QString FakeTime = QStringLiteral("/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1");

// The same deterministic list is built for every Profile, so missingRows and rowsNotInFixture
// compare against exactly what writeLog wrote. For example, index 5 gives 2018-01-03 at 18:05,
// 5.25 hours, 7.5 MB, off at 19:00, on Account; index 0 falls on Bobs Mobile because 0 % 3 is 0.
QList<SessionRow> fixtureRows()
{
    QList<SessionRow> rows;
    const QDate first(2018, 1, 1);
    for (int index = 0; index < FixtureRows; ++index) {
        const int hour = index % 2 == 0 ? 8 : 18;
        rows.append({first.addDays(index / 2), QTime(hour, index % 60, 0), 0.25 + index % 7,
                     1.5 * (index % 11), QTime(hour + 1, 0, 0),
                     index % 3 == 0 ? QStringLiteral("Bobs Mobile") : Account, QStringLiteral("World")});
    }
    return rows;
}

// Returns an empty array when the file cannot be opened. Two reads of a missing file therefore
// compare equal, and a file that appears or disappears compares unequal.
QByteArray fileHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Waits while events run, for a condition that a program reaches on its own.
bool waitFor(const std::function<bool()>& reached, int timeoutMs = 20'000)
{
    // After the deadline the condition is checked once more, so a state reached during the last
    // 100 ms wait still counts. QTest::qWait keeps events running meanwhile.
    const QDeadlineTimer deadline(timeoutMs);
    while (!reached()) {
        if (deadline.hasExpired()) {
            return reached();
        }
        QTest::qWait(100);
    }
    return true;
}

// A profile folder with a simulated connection, the usage log of the fixture rows and files of
// other people around it.
struct Profile
{
    // logName is a file name inside the temporary folder.
    explicit Profile(const QString& logName = QStringLiteral("Taviro3.mdb"))
        : logPath(folder.filePath(logName))
    {}

    TempProfile folder;
    // Starts as the folder itself; moveToSmallDisk moves it, and logPath with it, onto the mounted
    // disk.
    QString home = folder.path();
    QString logPath;
    SimulatedNetwork network{folder.filePath(QStringLiteral("simulation.json")), {Account}};
    QList<SessionRow> rows = fixtureRows();
    // Path of each bystander file mapped to the exact bytes it must still hold.
    QHash<QString, QByteArray> bystanders;

    // The log holds every fixture row; its backup the first `inBackup` of them.
    void writeLog(int inBackup = FixtureRows)
    {
        UsageLog log;
        log.open(logPath, Key);
        // With inBackup 3000, the backup holds the first 3000 rows and the last 29 go only into
        // the log. With FixtureRows, mid(inBackup) is empty and log and backup match.
        log.addRows(rows.mid(0, inBackup));
        QVERIFY(!DatabaseBackup::backupDatabase(log).isEmpty());
        log.addRows(rows.mid(inBackup));
    }

    // Files the program must leave alone, among them every name that an earlier backup derived.
    void placeBystanders(const QString& where, const QStringList& names)
    {
        for (const QString& name : names) {
            const QString path = QDir(where).filePath(name);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Each file holds its own name, so swapping two bystanders would also show as a
            // change.
            file.write("someone else's file " + name.toUtf8());
            bystanders.insert(path, "someone else's file " + name.toUtf8());
        }
    }

    // Returns the first bystander that is gone or altered, else an empty string, so QCOMPARE
    // against QString() names the file on failure.
    QString untouchedBystanders() const
    {
        for (auto it = bystanders.begin(); it != bystanders.end(); ++it) {
            QFile file(it.key());
            if (!file.open(QIODevice::ReadOnly) || file.readAll() != it.value()) {
                return QStringLiteral("changed or gone: ") + it.key();
            }
        }
        return {};
    }

    // The profile folder on a disk of its own, `bytes` large; the reason when that cannot be.
    QString moveToSmallDisk(qint64 bytes)
    {
        QString reason;
        if (!PrivateMounts::enter(&reason)) {
            return reason;
        }
        home = folder.filePath(QStringLiteral("disk"));
        logPath = QDir(home).filePath(QStringLiteral("Taviro3.mdb"));
        if (!QDir().mkpath(home) || !PrivateMounts::mountSmallDisk(home, bytes)) {
            return QStringLiteral("cannot mount a small disk");
        }
        m_mounted = home;
        return {};
    }

    ~Profile()
    {
        // The settings store is released before the unmount, so no file on the mounted disk is
        // still held open.
        m_settings.reset();
        if (!m_mounted.isEmpty()) {
            PrivateMounts::unmount(m_mounted);
        }
    }

    std::unique_ptr<HeadlessProgram> program() const
    {
        auto program = std::make_unique<HeadlessProgram>(QStringLiteral(TAVIRO_BINARY), home, network.path());
        // The working directory is the temporary folder, so any relative path the program might
        // form resolves beside the bystanders placed there.
        program->setWorkingDirectory(folder.path());
        return program;
    }

    // Opened lazily under the current home, so it follows a move to the small disk when that move
    // comes first.
    SettingsStore& settings()
    {
        if (!m_settings) {
            m_settings = std::make_unique<SettingsStore>(QDir(home).filePath(QStringLiteral("settings.db")));
        }
        return *m_settings;
    }

    // Lets the test release its own handle before it changes owners and permissions under the
    // folder.
    void closeSettings() { m_settings.reset(); }

    std::optional<SessionRow> mirrored() { return SessionMirror(settings()).interruptedSession(); }
    // The mirror stores hours, so seconds are compared with a 0.01 s allowance for rounding. Two
    // seconds, for example, is 0.000556 hours.
    bool mirroredAtLeast(double seconds)
    {
        const std::optional<SessionRow> row = mirrored();
        return row && row->TotalSessionTime.value_or(0) * 3600 >= seconds - 0.01;
    }

    // Empty when every fixture row is in the log at `path`, else the first that is not.
    QString missingRows(const QString& path) const
    {
        UsageLog log;
        try {
            log.open(path, Key);
            for (const SessionRow& row : rows) {
                if (log.row(row.key()) != row) {
                    return QStringLiteral("missing or changed: ") + row.Date.toString(Qt::ISODate) +
                           QLatin1Char(' ') + row.TimeLogOn.toString();
                }
            }
        } catch (const UsageLogError& error) {
            return error.message();
        }
        return {};
    }

    // Reads every row in one page of int's largest size. Unlike missingRows it does not catch
    // UsageLogError, so an unreadable log ends the calling test with that exception.
    QList<SessionRow> rowsNotInFixture(const QString& path) const
    {
        UsageLog log;
        log.open(path, Key);
        QList<SessionRow> added;
        for (const SessionRow& row :
             log.rowsPage(HistorySort::NewestFirst, 0, std::numeric_limits<int>::max())) {
            if (!rows.contains(row)) {
                added.append(row);
            }
        }
        return added;
    }

    // Online for a few seconds and offline again, then the program ends as on a shutdown.
    void recordOneSession(HeadlessProgram& program)
    {
        // Waits until at least two seconds are mirrored and then disconnects. It then waits until
        // the mirror is no longer marked, the sign the session has been closed, before SIGTERM
        // must end the program with code 0.
        network.connect(Account, Megabyte, 0);
        QVERIFY2(waitFor([this] { return mirroredAtLeast(2); }), qPrintable(program.output()));
        network.disconnect();
        QVERIFY2(waitFor([this] { return !SessionMirror(settings()).isMarked(); }),
                 qPrintable(program.output()));
        QCOMPARE(program.endWith(SIGTERM), 0);
    }

    // The row the program added (two over midnight): a session of at least two seconds, completed.
    void verifyTheSessionRow()
    {
        const QList<SessionRow> added = rowsNotInFixture(logPath);
        // A session that runs over midnight is split into a row for each day.
        const bool splitAtMidnight = added.size() == 2 && added.at(0).Date != added.at(1).Date;
        QVERIFY2(added.size() == 1 || splitAtMidnight, qPrintable(QString::number(added.size())));
        double hours = 0;
        for (const SessionRow& row : added) {
            QCOMPARE(row.ISPName, Account);
            QVERIFY(row.TimeLogOff);
            hours += row.TotalSessionTime.value_or(0);
        }
        QVERIFY(hours * 3600 >= 2 - 0.01);
    }

private:
    // Created on first use by settings() and dropped by closeSettings or the destructor.
    std::unique_ptr<SettingsStore> m_settings;
    // Empty unless moveToSmallDisk mounted a disk, which the destructor then unmounts.
    QString m_mounted;
};

// The ways restoresADamagedLogWithoutLosingARow breaks the file at logPath before the program
// starts.
enum class Damage
{
    RandomBytesInTheMiddle,
    TruncatedToHalf,
    EmptyFile,
    Folder
};

// The ways endsWithTheReasonWhenNoLogCanBeUsed makes the log at logPath one the program cannot
// use.
enum class Unusable
{
    PlainDatabase,
    WrongKey,
    EarlierVersion
};

} // namespace

// Required so these enums can be QTest data columns read back with QFETCH.
Q_DECLARE_METATYPE(Damage)
Q_DECLARE_METATYPE(Unusable)

class TestDurableLog : public QObject
{
    Q_OBJECT

private slots:
    void restoresADamagedLogWithoutLosingARow_data()
    {
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<int>("inBackup");
        // The rows after the backup can only come from what the salvage still reads.
        QTest::newRow("4 KB of random bytes in the middle") << Damage::RandomBytesInTheMiddle << 3000;
        QTest::newRow("truncated to half") << Damage::TruncatedToHalf << FixtureRows;
        QTest::newRow("replaced by an empty file") << Damage::EmptyFile << FixtureRows;
        QTest::newRow("a folder in its place") << Damage::Folder << FixtureRows;
    }

    void restoresADamagedLogWithoutLosingARow()
    {
        QFETCH(Damage, damage);
        QFETCH(int, inBackup);
        Profile profile;
        profile.writeLog(inBackup);
        profile.placeBystanders(profile.folder.path(),
                                {QStringLiteral("tmp"), QStringLiteral("Taviro3.tmp")});
        // The backup's hash is taken before damage, so the backup can be checked as unchanged by
        // the restore.
        const QByteArray backupBefore = fileHash(DatabaseBackup::backupPathFor(profile.logPath));
        {
            QFile log(profile.logPath);
            switch (damage) {
            case Damage::RandomBytesInTheMiddle: {
                QVERIFY(log.open(QIODevice::ReadWrite));
                QByteArray noise(4096, Qt::Uninitialized);
                // A fixed seed writes the same 4096 bytes on every run, so a failure can be
                // repeated.
                QRandomGenerator random(11);
                for (char& byte : noise) {
                    byte = char(random.bounded(256));
                }
                log.seek(log.size() / 2);
                log.write(noise);
                break;
            }
            case Damage::TruncatedToHalf:
                QVERIFY(log.resize(log.size() / 2));
                break;
            case Damage::EmptyFile:
                QVERIFY(log.resize(0));
                break;
            case Damage::Folder:
                QVERIFY(log.remove());
                // The log's path becomes a non-empty folder, which cannot be opened as a file or
                // removed as one.
                QVERIFY(QDir().mkpath(profile.logPath + QStringLiteral("/inside")));
                break;
            }
        }

        const auto program = profile.program();
        QVERIFY(program->start());
        QVERIFY2(program->waitForOutput(QStringLiteral("restored from its backup")),
                 qPrintable(program->output()));
        // The backup is only read until the log is whole again.
        QCOMPARE(fileHash(DatabaseBackup::backupPathFor(profile.logPath)), backupBefore);
        profile.recordOneSession(*program);

        QCOMPARE(profile.missingRows(profile.logPath), QString());
        profile.verifyTheSessionRow();
        // The restored backup held only 3000 rows in the noise case, so all 3029 being in it now
        // shows that a new backup was made during or after the session.
        QCOMPARE(profile.missingRows(DatabaseBackup::backupPathFor(profile.logPath)), QString());
        // Exactly one copy of the damaged file is kept aside under the .damaged- prefix.
        QCOMPARE(QDir(profile.folder.path()).entryList({QStringLiteral("Taviro3.mdb.damaged-*")}).size(), 1);
        QCOMPARE(profile.untouchedBystanders(), QString());
    }

    void endsWithTheReasonWhenNoLogCanBeUsed_data()
    {
        QTest::addColumn<Unusable>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not a usage log") << Unusable::PlainDatabase << QStringLiteral("unencrypted SQLite");
        QTest::newRow("wrong DatabasePassword")
            << Unusable::WrongKey << QStringLiteral("password does not match");
        QTest::newRow("fails the version test")
            << Unusable::EarlierVersion << QStringLiteral("earlier version");
    }

    // Before, each of these ran on without a log: nothing was recorded, a session's end backed up
    // "nothing" under a name made from an empty path (deleting ./tmp), and a file of an earlier
    // version got indexes, a trigger table and session rows written into it.
    void endsWithTheReasonWhenNoLogCanBeUsed()
    {
        QFETCH(Unusable, kind);
        QFETCH(QString, reason);
        Profile profile;
        profile.writeLog();
        switch (kind) {
        // Replaces the log with an unencrypted SQLite file holding an unrelated table.
        case Unusable::PlainDatabase: {
            QVERIFY(QFile::remove(profile.logPath));
            SqliteConnection plain;
            QVERIFY(plain.open(profile.logPath));
            QVERIFY(plain.exec(QStringLiteral("CREATE TABLE notes (text TEXT)")));
            break;
        }
        case Unusable::WrongKey:
            // The log stays right, but the program is given a different key through the settings.
            profile.settings().writeSetting(QStringLiteral("Options"), QStringLiteral("DatabasePassword"),
                                            QStringLiteral("not-the-key"));
            break;
        case Unusable::EarlierVersion: {
            QVERIFY(QFile::remove(profile.logPath));
            SqliteConnection older;
            // Encrypted with the right key, but holding a TimeLog whose columns lack TimeLogOff.
            QVERIFY(older.open(profile.logPath, SqliteConnection::OpenMode::ReadWriteCreate, Key));
            QVERIFY(
                older.exec(QStringLiteral("CREATE TABLE TimeLog (Date TEXT, TimeLogOn TEXT, TotalSessionTime "
                                          "REAL, TotalSessionData REAL, ISPName TEXT, User TEXT)")));
            break;
        }
        }
        profile.placeBystanders(profile.folder.path(),
                                {QStringLiteral("tmp"), QStringLiteral("Taviro3.tmp")});
        const QByteArray logBefore = fileHash(profile.logPath);
        const QByteArray backupBefore = fileHash(DatabaseBackup::backupPathFor(profile.logPath));

        // The network is online before the start, so a program that ran on would have a session to
        // record.
        profile.network.connect(Account, Megabyte, 0);
        const auto program = profile.program();
        QVERIFY(program->start());
        // Exit code 2 is the expected end; the output must give the reason and the log's path.
        QCOMPARE(program->waitForExit(), 2);
        QVERIFY2(program->output().contains(QStringLiteral("Not recording")), qPrintable(program->output()));
        QVERIFY2(program->output().contains(reason), qPrintable(program->output()));
        QVERIFY2(program->output().contains(profile.logPath), qPrintable(program->output()));

        // Neither the log nor its backup may change by a byte, and the backup must still hold
        // every fixture row.
        QCOMPARE(fileHash(profile.logPath), logBefore);
        QCOMPARE(fileHash(DatabaseBackup::backupPathFor(profile.logPath)), backupBefore);
        QCOMPARE(profile.missingRows(DatabaseBackup::backupPathFor(profile.logPath)), QString());
        QCOMPARE(profile.untouchedBystanders(), QString());
    }

    void derivesNoNameFromAnOddLogName_data()
    {
        QTest::addColumn<QString>("logName");
        QTest::addColumn<QStringList>("bystanders");
        // Log names from which a derived name could land on a bystander: usage.tmp beside a file
        // tmp, and usage-log beside usage-tmp.
        QTest::newRow("usage.tmp") << QStringLiteral("usage.tmp") << QStringList{QStringLiteral("tmp")};
        QTest::newRow("usage-log") << QStringLiteral("usage-log") << QStringList{QStringLiteral("usage-tmp")};
    }

    void derivesNoNameFromAnOddLogName()
    {
        QFETCH(QString, logName);
        QFETCH(QStringList, bystanders);
        Profile profile(logName);
        profile.writeLog();
        profile.placeBystanders(profile.folder.path(), bystanders);
        // The Database option points the program at this log, since its name is not Taviro3.mdb.
        profile.settings().writeSetting(QStringLiteral("Options"), QStringLiteral("Database"),
                                        profile.logPath);

        const auto program = profile.program();
        QVERIFY(program->start());
        profile.recordOneSession(*program);

        QCOMPARE(profile.missingRows(profile.logPath), QString());
        profile.verifyTheSessionRow();
        QCOMPARE(profile.missingRows(DatabaseBackup::backupPathFor(profile.logPath)), QString());
        QCOMPARE(profile.untouchedBystanders(), QString());
    }

    // A session that starts on a full disk is kept in memory and written once there is room.
    void keepsASessionUntilTheDiskHasRoom()
    {
        Profile profile;
        // A 16 MB disk holds the log and settings; when no private mount is possible, the reason
        // given is why the test skips.
        if (const QString why = profile.moveToSmallDisk(16 * Megabyte); !why.isEmpty()) {
            QSKIP(qPrintable(why));
        }
        profile.writeLog();

        const auto program = profile.program();
        QVERIFY(program->start());
        // A non-empty InstallPath in the settings is the sign used here that the program has
        // finished starting, so the disk is filled only after that.
        QVERIFY2(waitFor([&profile] {
                     return !profile.settings()
                                 .readSetting(QStringLiteral("Options"), QStringLiteral("InstallPath"),
                                              QString())
                                 .isEmpty();
                 }),
                 qPrintable(program->output()));
        const QString filler = QDir(profile.home).filePath(QStringLiteral("filler"));
        // Fills the disk until no byte is left, so the session that starts next cannot be written.
        QVERIFY(PrivateMounts::fillDisk(filler) > 0);
        profile.network.connect(Account, Megabyte, 0);
        QVERIFY2(program->waitForOutput(QStringLiteral("does not accept the session")),
                 qPrintable(program->output()));
        // The session runs on in memory for two seconds before the filler file frees the room.
        QTest::qWait(2000);
        QVERIFY(QFile::remove(filler));
        QVERIFY2(program->waitForOutput(QStringLiteral("accepts sessions again")),
                 qPrintable(program->output()));
        // The full disk is reported once, not at every failed write while it stays full.
        QCOMPARE(program->output().count(QStringLiteral("does not accept the session")), 1);
        profile.network.disconnect();
        QVERIFY2(waitFor([&profile] { return !SessionMirror(profile.settings()).isMarked(); }),
                 qPrintable(program->output()));
        QCOMPARE(program->endWith(SIGTERM), 0);

        QCOMPARE(profile.missingRows(profile.logPath), QString());
        profile.verifyTheSessionRow();
    }

    // While the log is locked the session goes on in the mirror, so a crash then loses nothing.
    void mirrorsTheSessionWhileTheLogIsLocked()
    {
        Profile profile;
        profile.writeLog();
        profile.network.connect(Account, Megabyte, 0);
        const auto first = profile.program();
        QVERIFY(first->start());
        QVERIFY(waitFor([&profile] { return profile.mirroredAtLeast(1); }));
        // The running row reaches the log once a minute; a new session's row at once. So the
        // lock is taken between two sessions, and the second starts against it.
        const SessionKey earlier = profile.mirrored()->key();
        profile.network.disconnect();
        QVERIFY(waitFor([&profile] { return !SessionMirror(profile.settings()).isMarked(); }));

        SqliteConnection lock;
        // A five-second busy timeout lets this connection wait for the log if the program briefly
        // holds it.
        QVERIFY(lock.open(profile.logPath, SqliteConnection::OpenMode::ReadWrite, Key));
        lock.setBusyTimeout(std::chrono::milliseconds(5000));
        // BEGIN EXCLUSIVE plus a read holds the lock on the log until the rollback below.
        QVERIFY2(lock.exec(QStringLiteral("BEGIN EXCLUSIVE; SELECT count(*) FROM TimeLog;")),
                 qPrintable(lock.errorMessage()));
        profile.network.connect(Account, Megabyte, 0);
        QVERIFY2(first->waitForOutput(QStringLiteral("does not accept the session")),
                 qPrintable(first->output()));
        // Seconds mirrored when the lock was seen; three more must reach the mirror while the log
        // stays locked.
        const double lockedAt = profile.mirrored()->TotalSessionTime.value_or(0) * 3600;
        QVERIFY2(waitFor([&] { return profile.mirroredAtLeast(lockedAt + 3); }), qPrintable(first->output()));
        const SessionRow mirrored = *profile.mirrored();
        // A kill rather than SIGTERM stands for a crash, so the mirror is the only copy of the
        // locked session.
        first->kill();
        lock.exec(QStringLiteral("ROLLBACK"));
        lock.close();
        profile.network.disconnect();

        const auto second = profile.program();
        QVERIFY(second->start());
        QVERIFY2(second->waitForOutput(CrashRecovery::enteredMessage()), qPrintable(second->output()));
        QCOMPARE(second->endWith(SIGTERM), 0);

        QCOMPARE(profile.missingRows(profile.logPath), QString());
        QList<SessionRow> added = profile.rowsNotInFixture(profile.logPath);
        // The earlier session written before the lock plus the one recovered from the mirror make
        // exactly two new rows.
        QCOMPARE(added.size(), 2);
        added.removeIf([&earlier](const SessionRow& row) { return row.key() == earlier; });
        QCOMPARE(added.size(), 1);
        QCOMPARE(added.first().key(), mirrored.key());
        // The recovered row is the mirrored one, at least as long as its last mirrored snapshot,
        // and it is closed.
        QVERIFY(added.first().TotalSessionTime.value_or(0) >= mirrored.TotalSessionTime.value_or(0));
        QVERIFY(added.first().TimeLogOff);
    }

    // 4 March under a day-first locale must not come back as 3 April under a month-first one.
    void readsTheMirrorBackUnderAnotherLocale()
    {
        if (!QFile::exists(FakeTime)) {
            QSKIP("libfaketime is not installed");
        }
        Profile profile;
        profile.writeLog();
        profile.network.connect(Account, Megabyte, 0);
        const auto run = [&profile](const QString& locale, const QString& time) {
            auto program = profile.program();
            // Each run gets its own locale and a fixed clock in UTC, so the date format differs
            // between the two runs while the time zone does not shift the day.
            program->setEnvironmentValue(QStringLiteral("LC_ALL"), locale);
            program->setEnvironmentValue(QStringLiteral("LD_PRELOAD"), FakeTime);
            program->setEnvironmentValue(QStringLiteral("FAKETIME"), QLatin1Char('@') + time);
            program->setEnvironmentValue(QStringLiteral("TZ"), QStringLiteral("UTC"));
            return program;
        };
        // The first run starts on 4 March under a day-first locale and is killed once two seconds
        // are mirrored.
        const auto first = run(QStringLiteral("en_GB.UTF-8"), QStringLiteral("2026-03-04 10:00:00"));
        QVERIFY(first->start());
        QVERIFY2(waitFor([&profile] { return profile.mirroredAtLeast(2); }), qPrintable(first->output()));
        first->kill();
        profile.network.disconnect();

        // The second run starts the next day under a month-first locale and must recover the
        // mirrored session.
        const auto second = run(QStringLiteral("en_US.UTF-8"), QStringLiteral("2026-03-05 09:00:00"));
        QVERIFY(second->start());
        QVERIFY2(second->waitForOutput(CrashRecovery::enteredMessage()), qPrintable(second->output()));
        QCOMPARE(second->endWith(SIGTERM), 0);

        QCOMPARE(profile.missingRows(profile.logPath), QString());
        const QList<SessionRow> added = profile.rowsNotInFixture(profile.logPath);
        QCOMPARE(added.size(), 1);
        // The row keeps 4 March, the day it was recorded, not a date read back as 3 April.
        QCOMPARE(added.first().Date, QDate(2026, 3, 4));
        QVERIFY(added.first().TimeLogOff);
        QVERIFY(added.first().TotalSessionTime.value_or(0) * 3600 >= 2 - 0.01);
    }

    void saysWhyTheProfileFolderCannotBeUsed_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only") << true << QStringLiteral("Read-only file system");
        QTest::newRow("full") << false << QStringLiteral("No space left on device");
    }

    void saysWhyTheProfileFolderCannotBeUsed()
    {
        QFETCH(bool, readOnly);
        QFETCH(QString, reason);
        Profile profile;
        // A 16 KB disk, small enough that the filler leaves no room for the program's files.
        if (const QString why = profile.moveToSmallDisk(16 * 1024); !why.isEmpty()) {
            QSKIP(qPrintable(why));
        }
        profile.placeBystanders(profile.home, {QStringLiteral("notes")});
        if (readOnly) {
            QVERIFY(PrivateMounts::makeReadOnly(profile.home));
        } else {
            PrivateMounts::fillDisk(QDir(profile.home).filePath(QStringLiteral("filler")));
        }

        const auto program = profile.program();
        QVERIFY(program->start());
        if (readOnly) {
            // A read-only folder ends the program with a positive exit code instead of a wait.
            QVERIFY(program->waitForExit() > 0);
        } else {
            // A full disk may get room again: the recorder waits for it, and a signal still ends it.
            QVERIFY2(program->waitForOutput(QStringLiteral("Waiting for free space")),
                     qPrintable(program->output()));
            QCOMPARE(program->endWith(SIGTERM), 0);
        }
        // The system's own error text must reach the output.
        QVERIFY2(program->output().contains(reason), qPrintable(program->output()));
        // The failure must not be reported as another instance already running.
        QVERIFY2(!program->output().contains(QStringLiteral("Only one instance")),
                 qPrintable(program->output()));
        QCOMPARE(profile.untouchedBystanders(), QString());
    }

    // A settings file that opens but cannot be written: once said, not at every write.
    void reportsAReadOnlySettingsFileOnce()
    {
        // Only root can change file owners and run the program as another user.
        if (::geteuid() != 0) {
            QSKIP("needs root to run the program as a user who may not write the settings");
        }
        // The user and group id the profile is handed to and the program runs as.
        constexpr uint Nobody = 65534;
        Profile profile;
        profile.writeLog();
        profile.settings().writeSetting(QStringLiteral("Options"), QStringLiteral("NotFirstRun"),
                                        QStringLiteral("1"));
        // The test's own settings handle is closed before the owners and permissions under the
        // folder change.
        profile.closeSettings();
        QDirIterator files(profile.folder.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                           QDirIterator::Subdirectories);
        // The folder and everything in it belong to Nobody, so the program can write the log.
        // settings.db is then made read-only even for its owner.
        QVERIFY(::chown(QFile::encodeName(profile.folder.path()).constData(), Nobody, Nobody) == 0);
        while (files.hasNext()) {
            QVERIFY(::chown(QFile::encodeName(files.next()).constData(), Nobody, Nobody) == 0);
        }
        QVERIFY(QFile::setPermissions(profile.folder.filePath(QStringLiteral("settings.db")),
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

        const auto program = profile.program();
        program->runAsUser(Nobody);
        QVERIFY(program->start());
        profile.network.connect(Account, Megabyte, 0);
        // A new row in the log shows that recording works although the settings cannot be written.
        QVERIFY(waitFor([&profile] { return !profile.rowsNotInFixture(profile.logPath).isEmpty(); }));
        QTest::qWait(4000);
        profile.network.disconnect();
        QTest::qWait(2000);
        QCOMPARE(program->endWith(SIGTERM), 0);
        const QStringList lines = program->output().split(QLatin1Char('\n'));
        // Every output line that mentions settings is counted; at most one may be there after many
        // writes were attempted.
        QVERIFY2(lines.filter(QStringLiteral("settings")).size() <= 1, qPrintable(program->output()));

        QCOMPARE(profile.missingRows(profile.logPath), QString());
        profile.verifyTheSessionRow();
    }
};

QTEST_GUILESS_MAIN(TestDurableLog)
#include "tst_durablelog.moc"
