/*
 * Qt Test cases for UsageLog, the keyed SQLCipher store of session rows: opening and refusing
 * files, adding and rewriting rows by key, summing periods, deleting, compacting, repairing
 * damaged pages (merging a backup when one exists), choosing the database path, and mapping
 * failures to UsageLogError kinds. The anonymous-namespace helpers build deterministic rows, read
 * and write raw file bytes, make foreign databases through SqliteConnection, and turn a thrown
 * UsageLogError into its Kind. Every case makes its own TempProfile, so no file carries over
 * between cases. Cases that depend on file permissions rerun themselves as uid 65534 through
 * setpriv when the suite runs as root.
 */
#include "TempProfile.h"
#include "storage/SqliteConnection.h"
#include "storage/usagelog/DatabaseBackup.h"
#include "storage/usagelog/UsageLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <unistd.h>

using namespace taviro;
using Kind = UsageLogError::Kind;
using Status = RepairOutcome::Status;

namespace {

// Used for every log in the suite; several cases check that error messages never contain it.
const QString Key = QStringLiteral("Rb8Vq-Ge");

// The log-off time is derived as on + hours, so 08:00 with 2 hours gives 10:00. QTime::addSecs
// wraps past midnight, so 23:00 with 4 hours gives 03:00. Without hours, off stays empty, which is
// how these tests represent an unfinished session.
SessionRow Row(const QDate& date, const QTime& on, std::optional<double> hours,
               std::optional<double> megabytes, const QString& ispName = QStringLiteral("Home ISP"),
               const QString& user = QStringLiteral("world"))
{
    std::optional<QTime> off;
    if (hours) {
        off = on.addSecs(int(*hours * 3600));
    }
    return {date, on, hours, megabytes, off, ispName, user};
}

// Four sessions a day from 1 January 2024, alternating between two accounts and two users.
SessionRow NumberedRow(int number)
{
    // Number 7 traces to 2 January, 18:00:07, 7.25 hours and 10.5 megabytes, on the odd account
    // and user. The hour (number % 4) * 6 cycles 0, 6, 12, 18 while the date advances every fourth
    // number, so the date and start-time pair, which the duplicate test shows is the row key,
    // never repeats.
    const bool even = number % 2 == 0;
    return Row(QDate(2024, 1, 1).addDays(number / 4), QTime(number % 4 * 6, 0, number % 60), 0.25 + number,
               number * 1.5, even ? QStringLiteral("Home ISP") : QStringLiteral("Bob's Mobile"),
               even ? QStringLiteral("anna") : QStringLiteral("world"));
}

// Rows 0 to count-1 in order; 12 rows fill exactly three days.
QList<SessionRow> NumberedRows(int count)
{
    QList<SessionRow> rows;
    for (int number = 0; number < count; ++number) {
        rows.append(NumberedRow(number));
    }
    return rows;
}

// A missing or unreadable file yields an empty array, so "before" and "after" compare equal for a
// file that never existed.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// On failure, QVERIFY marks the case failed but returns only from this helper.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A database with one table, keyed or plain, made outside the usage log.
void MakeDatabase(const QString& path, const QByteArray& key, const char* createTable)
{
    // The empty file is written first, so the connection opens an existing zero-length file, which
    // SQLite treats as a new database. An empty key yields the plain, unencrypted database used by
    // the "unencrypted SQLite file" rows.
    Write(path, {});
    SqliteConnection database;
    QVERIFY(database.open(path, SqliteConnection::OpenMode::ReadWrite, QString::fromUtf8(key)));
    QVERIFY(database.exec(QString::fromUtf8(createTable)));
}

// A log file holding rows, closed again.
void WriteLog(const QString& path, const QList<SessionRow>& rows)
{
    // The log closes when it goes out of scope, so callers can reopen or damage the file
    // afterwards.
    UsageLog log;
    log.open(path, Key);
    log.addRows(rows);
}

// Kind(-1) is the sentinel for "nothing thrown"; fullDiskKeepsTheStoredRows loops until it sees
// anything else. The message is written only when an error was caught.
Kind KindThrownBy(const std::function<void()>& work, QString* message = nullptr)
{
    try {
        work();
    } catch (const UsageLogError& error) {
        if (message) {
            *message = error.message();
        }
        return error.kind();
    }
    return Kind(-1);
}

// The count covers every index in the schema, not just the four history indexes. It returns -1 if
// the query yields no row.
int IndexCount(const QString& path)
{
    SqliteConnection database;
    database.open(path, SqliteConnection::OpenMode::ReadOnly, Key);
    SqliteStatement count =
        database.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index'"));
    return count.step() == SqliteStatement::Step::Row ? int(count.columnInt64(0)) : -1;
}

// What a log written before the history list had its own indexes looks like.
void DropHistoryIndexes(const QString& path)
{
    // Exactly these four are dropped, which is why the caller expects the index count to fall by
    // 4.
    SqliteConnection database;
    QVERIFY(database.open(path, SqliteConnection::OpenMode::ReadWrite, Key));
    QVERIFY(database.exec(QStringLiteral("DROP INDEX TimeLogByLogOn; DROP INDEX TimeLogBySessionTime;"
                                         " DROP INDEX TimeLogBySessionData; DROP INDEX TimeLogByLogOff;")));
}

// The files of a folder but the write-ahead log and its index, which SQLite keeps beside a log
// while it is open.
QStringList FolderEntries(const QString& folder)
{
    // The list is sorted by name, so tests can compare it to a literal list in a fixed order.
    QStringList entries = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    entries.removeIf([](const QString& name) { return name.endsWith(u"-wal") || name.endsWith(u"-shm"); });
    return entries;
}

} // namespace

// Runs one case of this test in a child process as the user nobody; true when it passed.
bool RunsAsNobody(const QString& testFunction, QString* output)
{
    // Channels are merged so that a failure shows the child's stdout and stderr together.
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    // setpriv sets the real and effective uid and gid to 65534 and clears supplementary groups,
    // then runs this same binary with one test function name as its argument.
    child.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                            QStringLiteral("--clear-groups"), QStringLiteral("--"),
                                            QCoreApplication::applicationFilePath(), testFunction});
    // Waits at most two minutes for the child.
    const bool finished = child.waitForFinished(120'000);
    *output = QString::fromLocal8Bit(child.readAll());
    // An exit code of 0 alone is not enough. The child's output must also contain the PASS line
    // for this function, so a skipped case or an unknown function name does not count as passing.
    return finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
           output->contains(QStringLiteral("PASS   : TestUsageLog::") + testFunction);
}

// Each private slot is one case; a slot ending in _data supplies the rows for the case of the same
// name.
class TestUsageLog : public QObject
{
    Q_OBJECT

private slots:
    // The inner scope closes the log before any file checks run. The header check compares the
    // 16-byte plain SQLite magic, including its trailing NUL.
    void createsAnEncryptedPrivateFile()
    {
        TempProfile profile;
        const QString path = profile.filePath(QStringLiteral("Taviro3.mdb"));
        {
            UsageLog log;
            log.open(path, Key);
            QCOMPARE(log.rowCount(), 0);
            log.addRow(NumberedRow(1));
        }
        const QFile::Permissions others =
            QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        QCOMPARE(QFileInfo(path).permissions() & others, QFile::Permissions());
        QVERIFY(Contents(path).size() > 16);
        QVERIFY(!Contents(path).startsWith(QByteArray("SQLite format 3", 16)));
        QVERIFY(UsageLog::isCurrentDatabase(path, Key));

        // The skip comes after the file checks, so those checks still run where the command-line
        // tool is missing.
        const QString tool = QStringLiteral("/usr/bin/sqlcipher");
        if (!QFileInfo(tool).isExecutable()) {
            QSKIP("the sqlcipher command-line tool is not installed");
        }
        const QString countRows = QStringLiteral("SELECT count(*) FROM TimeLog;");
        QProcess withoutKey;
        withoutKey.start(tool, {path, countRows});
        QVERIFY(withoutKey.waitForFinished());
        QVERIFY(withoutKey.exitCode() != 0);
        // Without the key, the tool must fail to read the file at all.
        QVERIFY(withoutKey.readAllStandardError().contains("not a database"));

        // The file is an ordinary SQLCipher database: the tool reads it once it has the key.
        QProcess withKey;
        withKey.start(tool, {QStringLiteral("-cmd"),
                             QStringLiteral("PRAGMA key = '") + Key + QStringLiteral("';"), path, countRows});
        QVERIFY(withKey.waitForFinished());
        QCOMPARE(withKey.readAllStandardOutput().trimmed(), QByteArray("1"));
    }

    // The started row has no hours, data or log-off time, at 23:59:58 on a leap day. Rewriting it
    // with two seconds and a log-off of 00:00:00 crosses midnight. Reopening the file proves both
    // rows were persisted.
    void storesAndRewritesRowsByTheirKey()
    {
        TempProfile profile;
        const QString path = profile.filePath(QStringLiteral("Taviro3.mdb"));
        UsageLog log;
        log.open(path, Key);
        const SessionRow started = Row(QDate(2024, 2, 29), QTime(23, 59, 58), std::nullopt, std::nullopt,
                                       QStringLiteral("Home ISP"), QStringLiteral("anna"));
        log.addRow(started);
        log.addRow(NumberedRow(7));
        QCOMPARE(log.row(started.key()), started);

        SessionRow running = started;
        running.TotalSessionTime = 2 / 3600.0;
        running.TotalSessionData = 0.125;
        running.TimeLogOff = QTime(0, 0, 0);
        QVERIFY(log.updateRow(started.key(), running));
        // updateRow reports false for an absent key and must not create the row.
        QVERIFY(!log.updateRow(NumberedRow(8).key(), running));
        QCOMPARE(log.row(NumberedRow(8).key()), std::nullopt);

        log.close();
        QVERIFY(!log.isOpen());
        log.open(path, Key);
        QCOMPARE(log.path(), path);
        QCOMPARE(log.row(started.key()), running);
        QCOMPARE(log.row(NumberedRow(7).key()), NumberedRow(7));
        QCOMPARE(log.rowCount(), 2);
    }

    // The twin carries row 2's figures but row 1's Date and TimeLogOn, so it collides on the key.
    void refusesADuplicateKeyAndLosesNothing()
    {
        TempProfile profile;
        UsageLog log;
        log.open(profile.filePath(QStringLiteral("Taviro3.mdb")), Key);
        const SessionRow first = NumberedRow(1);
        log.addRow(first);
        SessionRow twin = NumberedRow(2);
        twin.Date = first.Date;
        twin.TimeLogOn = first.TimeLogOn;

        QString message;
        QCOMPARE(KindThrownBy([&] { log.addRow(twin); }, &message), Kind::DuplicateKey);
        QVERIFY2(message.contains(u"already exists"), qPrintable(message));
        // A batch with one duplicate adds none of its rows.
        QCOMPARE(KindThrownBy([&] { log.addRows({NumberedRow(3), twin}); }), Kind::DuplicateKey);
        QCOMPARE(log.row(NumberedRow(3).key()), std::nullopt);
        // Moving another row onto the key is refused as well.
        log.addRow(NumberedRow(4));
        // Row 4 moved onto the twin's key is refused, and row 4 stays as it was.
        QCOMPARE(KindThrownBy([&] { log.updateRow(NumberedRow(4).key(), twin); }), Kind::DuplicateKey);

        // Only rows 1 and 4 remain, so none of the refused writes left anything behind.
        QCOMPARE(log.rowCount(), 2);
        QCOMPARE(log.row(first.key()), first);
        QCOMPARE(log.row(NumberedRow(4).key()), NumberedRow(4));
    }

    void refusesFilesItCannotOpen_data()
    {
        QTest::addColumn<QByteArray>("fileKey");
        QTest::addColumn<bool>("plainFile");
        QTest::addColumn<QString>("key");
        QTest::addColumn<Kind>("kind");
        // A text file gives the same kind as a wrong key, while a plain SQLite file is told apart
        // as NotADatabase. An empty key against a keyed file gives Other.
        QTest::newRow("wrong key") << QByteArray("another-key") << false << Key
                                   << Kind::WrongKeyOrNotADatabase;
        QTest::newRow("unencrypted SQLite file") << QByteArray() << false << Key << Kind::NotADatabase;
        QTest::newRow("text file") << QByteArray() << true << Key << Kind::WrongKeyOrNotADatabase;
        QTest::newRow("empty key") << QByteArray(Key.toUtf8()) << false << QString() << Kind::Other;
    }

    void refusesFilesItCannotOpen()
    {
        QFETCH(QByteArray, fileKey);
        QFETCH(bool, plainFile);
        QFETCH(QString, key);
        QFETCH(Kind, kind);
        TempProfile profile;
        const QString path = profile.filePath(QStringLiteral("Taviro3.mdb"));
        if (plainFile) {
            Write(path, QByteArray("Date,TimeLogOn\n2024-01-01,08:00:00\n").repeated(100));
        } else {
            // Seven columns, so only the key or encryption can make the open fail, not the table's
            // shape.
            MakeDatabase(path, fileKey, "CREATE TABLE TimeLog (a, b, c, d, e, f, g)");
        }
        const QByteArray before = Contents(path);

        UsageLog log;
        QString message;
        // Besides the kind, each case checks that the log stays closed, the message names the path
        // but never the key, isCurrentDatabase throws the same kind, and the file's bytes are
        // unchanged.
        QCOMPARE(KindThrownBy([&] { log.open(path, key); }, &message), kind);
        QVERIFY(!log.isOpen());
        QVERIFY2(message.contains(path), qPrintable(message));
        QVERIFY(!message.contains(Key));
        QCOMPARE(KindThrownBy([&] { UsageLog::isCurrentDatabase(path, key); }), kind);
        QCOMPARE(Contents(path), before);
    }

    void versionTestCountsTheColumns_data()
    {
        QTest::addColumn<QByteArray>("createTable");
        QTest::addColumn<bool>("current");
        // These rows show that isCurrentDatabase is true only for a table named TimeLog, in any
        // letter case, with exactly seven columns; the column names do not matter.
        QTest::newRow("6 columns") << QByteArray("CREATE TABLE TimeLog (a, b, c, d, e, f)") << false;
        QTest::newRow("7 columns, other names")
            << QByteArray("CREATE TABLE timelog (a, b, c, d, e, f, g)") << true;
        QTest::newRow("8 columns") << QByteArray("CREATE TABLE TimeLog (a, b, c, d, e, f, g, h)") << false;
        QTest::newRow("no TimeLog table")
            << QByteArray("CREATE TABLE Sessions (a, b, c, d, e, f, g)") << false;
    }

    void versionTestCountsTheColumns()
    {
        QFETCH(QByteArray, createTable);
        QFETCH(bool, current);
        TempProfile profile;
        const QString path = profile.filePath(QStringLiteral("old.mdb"));
        MakeDatabase(path, Key.toUtf8(), createTable.constData());
        QCOMPARE(UsageLog::isCurrentDatabase(path, Key), current);
    }

    void versionTestNeedsTheFile()
    {
        TempProfile profile;
        const QString path = profile.filePath(QStringLiteral("gone.mdb"));
        // A missing file is reported as Missing, and the check does not create it.
        QCOMPARE(KindThrownBy([&] { UsageLog::isCurrentDatabase(path, Key); }), Kind::Missing);
        QVERIFY(!QFileInfo::exists(path));
    }

    void addsUpAPeriod_data()
    {
        QTest::addColumn<bool>("byUser");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<double>("hours");
        QTest::addColumn<double>("megabytes");
        QTest::addColumn<qint64>("rows");
        const QDate march1(2024, 3, 1);
        const QDate march31(2024, 3, 31);
        // March with case-insensitive account matching takes rows A (1 h), B (2 h), C (4 h) and
        // the unfinished row. That gives 7 hours from 4 rows: a row with no figures counts as a
        // row but adds nothing.
        QTest::newRow("account, month, any case")
            << false << QStringLiteral("HOME isp") << march1 << march31 << 7.0 << 70.0 << qint64(4);
        // With an open start and an end of 15 March inclusive, only A and B count: 3 hours from 2
        // rows.
        QTest::newRow("account, open start") << false << QStringLiteral("Home ISP") << QDate()
                                             << QDate(2024, 3, 15) << 3.0 << 30.0 << qint64(2);
        // From 31 March with an open end: C and the 1 April row give 4 + 8 = 12 hours.
        QTest::newRow("account, open end")
            << false << QStringLiteral("Home ISP") << march31 << QDate() << 12.0 << 120.0 << qint64(2);
        // Every row on the account except the other account's 16-hour row: 1 + 2 + 4 + 8 = 15
        // hours from 5 rows.
        QTest::newRow("account, all time")
            << false << QStringLiteral("Home ISP") << QDate() << QDate() << 15.0 << 150.0 << qint64(5);
        QTest::newRow("account, no rows") << false << QStringLiteral("Home ISP") << QDate(2023, 1, 1)
                                          << QDate(2023, 12, 31) << 0.0 << 0.0 << qint64(0);
        // User totals match the name case-insensitively across accounts: 1 + 2 + 16 = 19 hours
        // from 4 rows in March.
        QTest::newRow("user, month") << true << QStringLiteral("Anna") << march1 << march31 << 19.0 << 190.0
                                     << qint64(4);
        // Row C starts at 23:00 on 31 March and runs past midnight, yet all 4 hours count on its
        // start date.
        QTest::newRow("user, one day")
            << true << QStringLiteral("bob") << march31 << march31 << 4.0 << 40.0 << qint64(1);
        QTest::newRow("unknown user")
            << true << QStringLiteral("nobody") << QDate() << QDate() << 0.0 << 0.0 << qint64(0);
    }

    void addsUpAPeriod()
    {
        QFETCH(bool, byUser);
        QFETCH(QString, name);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(double, hours);
        QFETCH(double, megabytes);
        QFETCH(qint64, rows);
        TempProfile profile;
        UsageLog log;
        log.open(profile.filePath(QStringLiteral("Taviro3.mdb")), Key);
        const QString home = QStringLiteral("Home ISP");
        // Rows A to F, in order. A, B, C, D and F are on one account, with B written in another
        // letter case; E is on a second account; F has no figures.
        log.addRows({
            Row(QDate(2024, 3, 1), QTime(8, 0), 1, 10, home, QStringLiteral("anna")),
            Row(QDate(2024, 3, 15), QTime(8, 0), 2, 20, QStringLiteral("home isp"), QStringLiteral("ANNA")),
            Row(QDate(2024, 3, 31), QTime(23, 0), 4, 40, home, QStringLiteral("bob")),
            Row(QDate(2024, 4, 1), QTime(0, 0), 8, 80, home, QStringLiteral("anna")),
            Row(QDate(2024, 3, 10), QTime(9, 0), 16, 160, QStringLiteral("Mobile"), QStringLiteral("anna")),
            Row(QDate(2024, 3, 20), QTime(9, 0), std::nullopt, std::nullopt, home, QStringLiteral("anna")),
        });
        const UsageSums sums = byUser ? log.sumsForUser(name, from, to) : log.sumsForAccount(name, from, to);
        QCOMPARE(sums.hours, hours);
        QCOMPARE(sums.megabytes, megabytes);
        QCOMPARE(sums.rows, rows);
        // isEmpty must agree with a zero row count, even where hours and megabytes are zero
        // anyway.
        QCOMPARE(sums.isEmpty(), rows == 0);
    }

    void deletesRowsBeforeADate()
    {
        TempProfile profile;
        UsageLog log;
        log.open(profile.filePath(QStringLiteral("Taviro3.mdb")), Key);
        log.addRows(NumberedRows(12)); // three days, four rows each
        // Rows 0–7 fall on 1 and 2 January and are deleted, giving 8. Rows 8–11 on 3 January stay,
        // so the given date itself is kept.
        QCOMPARE(log.deleteRowsBefore(QDate(2024, 1, 3)), 8);
        QCOMPARE(log.rowCount(), 4);
        QCOMPARE(log.row(NumberedRow(8).key()), NumberedRow(8));
        QCOMPARE(log.row(NumberedRow(7).key()), std::nullopt);
    }

    void compactsIntoANewFileWithTheSameKey()
    {
        TempProfile profile;
        const QString target = profile.filePath(QStringLiteral("Taviro3.mdbackup"));
        UsageLog log;
        log.open(profile.filePath(QStringLiteral("Taviro3.mdb")), Key);
        const QList<SessionRow> rows = NumberedRows(50);
        log.addRows(rows);
        // The target must not exist beforehand.
        log.compactTo(target);

        // The copy is encrypted with the same key and holds every row unchanged.
        QVERIFY(!Contents(target).startsWith("SQLite format 3"));
        QVERIFY(UsageLog::isCurrentDatabase(target, Key));
        UsageLog copy;
        copy.open(target, Key);
        QCOMPARE(copy.rowCount(), rows.size());
        for (const SessionRow& row : rows) {
            QCOMPARE(copy.row(row.key()), row);
        }
        copy.close();

        const QByteArray compacted = Contents(target);
        log.addRow(NumberedRow(50));
        // A second compaction onto the existing target fails with TargetExists. It leaves the
        // target's bytes and the folder contents as they were, and the source log keeps working.
        QCOMPARE(KindThrownBy([&] { log.compactTo(target); }), Kind::TargetExists);
        QCOMPARE(Contents(target), compacted);
        QCOMPARE(FolderEntries(profile.path()),
                 QStringList({QStringLiteral("Taviro3.mdb"), QStringLiteral("Taviro3.mdbackup")}));
        QCOMPARE(log.rowCount(), 51); // the log itself goes on
    }

    void repairLeavesASoundFileAlone()
    {
        TempProfile profile;
        const QString path = profile.filePath(QStringLiteral("Taviro3.mdb"));
        WriteLog(path, NumberedRows(200));
        const QByteArray before = Contents(path);
        // A sound file leaves its bytes untouched and no damaged copy beside it.
        const RepairOutcome outcome = UsageLog::repair(path, Key);
        QCOMPARE(outcome.status, Status::Sound);
        QCOMPARE(Contents(path), before);
        QCOMPARE(FolderEntries(profile.path()), QStringList(QStringLiteral("Taviro3.mdb")));
    }

    void repairSalvagesTheReadableRows_data()
    {
        QTest::addColumn<bool>("atTheStart");
        // Table and index pages alike.
        QTest::newRow("every tenth page of the middle third") << false;
        // The three pages after those of the empty log hold the table's first leaf: the copy must
        // find its way past it.
        QTest::newRow("the first pages after the schema") << true;
    }

    void repairSalvagesTheReadableRows()
    {
        QFETCH(bool, atTheStart);
        TempProfile profile;
        const QString path = profile.filePath(QStringLiteral("Taviro3.mdb"));
        // Few enough rows that the table's only interior page is its root: every other page of the
        // table is a leaf, whose loss costs only its own rows.
        const QList<SessionRow> rows = NumberedRows(1500);
        const qsizetype pageSize = 1024;
        qsizetype schemaPages = 0;
        {
            UsageLog log;
            log.open(path, Key);
            // The page count of the just-opened empty log marks where the row pages begin; the
            // value relies on the fixed 1024-byte page size declared above.
            schemaPages = QFileInfo(path).size() / pageSize;
            log.addRows(rows);
        }
        QByteArray bytes = Contents(path);
        const qsizetype pages = bytes.size() / pageSize;
        // Counted from 0, so the first page after the empty log's is schemaPages.
        const qsizetype first = atTheStart ? schemaPages : pages / 3;
        const qsizetype last = atTheStart ? schemaPages + 3 : 2 * pages / 3;
        for (qsizetype page = first; page < last; page += atTheStart ? 1 : 10) {
            // 64 bytes at offset 100 of each chosen page are overwritten with 'X', which makes
            // that page unreadable while the file size stays the same.
            bytes.replace(page * pageSize + 100, 64, QByteArray(64, 'X'));
        }
        Write(path, bytes);
        const QString openCopy = profile.filePath(QStringLiteral("open.mdb"));
        // The copy is taken after damage, so the second half can repair the same bytes through an
        // open log.
        QVERIFY(QFile::copy(path, openCopy));

        const RepairOutcome outcome = UsageLog::repair(path, Key);
        QCOMPARE(outcome.status, Status::Repaired);
        QVERIFY2(outcome.rowsSalvaged < rows.size(), "the damage should have cost rows");
        // At least 90% must survive: more than 1350 of the 1500 rows.
        QVERIFY2(outcome.rowsSalvaged > rows.size() * 9 / 10,
                 qPrintable(QString::number(outcome.rowsSalvaged)));
        // The damaged copy keeps the exact bytes as they were before the repair, under a name
        // beginning with the path and ".damaged-".
        QCOMPARE(Contents(outcome.damagedCopy), bytes);
        QVERIFY(outcome.damagedCopy.startsWith(path + QStringLiteral(".damaged-")));

        UsageLog log;
        log.open(path, Key);
        QCOMPARE(log.rowCount(), outcome.rowsSalvaged);
        qint64 found = 0;
        // Every row that comes back must be identical to what was written, and the count of found
        // rows must match rowsSalvaged.
        for (const SessionRow& row : rows) {
            const std::optional<SessionRow> stored = log.row(row.key());
            if (stored) {
                QCOMPARE(*stored, row);
                ++found;
            }
        }
        QCOMPARE(found, outcome.rowsSalvaged);
        QVERIFY(log.row(rows.last().key()).has_value());
        log.close();
        // Once repaired, the file counts as sound again.
        QCOMPARE(UsageLog::repair(path, Key).status, Status::Sound);

        // The same repair through an open log, which reopens afterwards.
        log.open(openCopy, Key);
        // A repair through the log object must give the same count, leave the log open, and leave
        // no working file whose name contains "repairing".
        const RepairOutcome reopened = log.repair();
        QCOMPARE(reopened.status, Status::Repaired);
        QCOMPARE(reopened.rowsSalvaged, outcome.rowsSalvaged);
        QVERIFY(log.isOpen());
        QCOMPARE(log.rowCount(), outcome.rowsSalvaged);
        QCOMPARE(FolderEntries(profile.path()).filter(u"repairing"), QStringList());
    }

    // The backup gives back what the damage took; the rows written after it come from what could
    // still be read, with their larger figures.
    void repairMergesTheBackupWithWhatCouldBeRead()
    {
        TempProfile profile;
        const QString path = profile.filePath(QStringLiteral("Taviro3.mdb"));
        const QList<SessionRow> rows = NumberedRows(1500);
        const SessionRow later = NumberedRow(1500);
        // The backup is taken while the last row is unfinished, with small figures and no log-off.
        // Afterwards the row gets its final figures and one more row is added, so only the damaged
        // file holds those later writes.
        SessionRow unfinished = rows.last();
        unfinished.TotalSessionTime = 0.1;
        unfinished.TotalSessionData = 0.2;
        unfinished.TimeLogOff.reset();
        {
            UsageLog log;
            log.open(path, Key);
            log.addRows(rows.mid(0, rows.size() - 1));
            log.addRow(unfinished);
            QVERIFY(!DatabaseBackup::backupDatabase(log).isEmpty());
            QVERIFY(log.updateRow(unfinished.key(), rows.last()));
            log.addRow(later);
        }
        QByteArray bytes = Contents(path);
        const qsizetype pageSize = 1024;
        const qsizetype pages = bytes.size() / pageSize;
        for (qsizetype page = pages / 3; page < 2 * pages / 3; page += 10) {
            bytes.replace(page * pageSize + 100, 64, QByteArray(64, 'X'));
        }
        Write(path, bytes);
        // Taken before the repair, so the test can check that the repair leaves the backup file
        // unchanged.
        const QByteArray backup = Contents(DatabaseBackup::backupPathFor(path));

        const RepairOutcome outcome = UsageLog::repair(path, Key);
        QCOMPARE(outcome.status, Status::Repaired);
        QVERIFY(outcome.restoredFromBackup);
        // rowsSalvaged counts only rows read from the damaged file. Yet the repaired log holds all
        // 1501 rows, the finished last row and the row added after the backup included.
        QVERIFY2(outcome.rowsSalvaged < rows.size(), "the damage should have cost rows");
        QCOMPARE(Contents(outcome.damagedCopy), bytes);
        QCOMPARE(Contents(DatabaseBackup::backupPathFor(path)), backup);

        UsageLog log;
        log.open(path, Key);
        QCOMPARE(log.rowCount(), rows.size() + 1);
        for (const SessionRow& row : rows) {
            QCOMPARE(log.row(row.key()), row);
        }
        QCOMPARE(log.row(later.key()), later);
    }

    void repairThatCannotWorkChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("fileKey");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<Status>("status");
        // A wrong key or a plain SQLite file gives Failed, and an absent file gives Missing. In
        // each case the message names the path without the key, the file stays unchanged, and no
        // extra file appears.
        QTest::newRow("wrong key") << QByteArray("another-key") << true << Status::Failed;
        QTest::newRow("unencrypted SQLite file") << QByteArray() << true << Status::Failed;
        QTest::newRow("missing file") << QByteArray() << false << Status::Missing;
    }

    void repairThatCannotWorkChangesNothing()
    {
        QFETCH(QByteArray, fileKey);
        QFETCH(bool, exists);
        QFETCH(Status, status);
        TempProfile profile;
        const QString path = profile.filePath(QStringLiteral("Taviro3.mdb"));
        if (exists) {
            MakeDatabase(path, fileKey, "CREATE TABLE TimeLog (a, b, c, d, e, f, g)");
        }
        const QByteArray before = Contents(path);
        const RepairOutcome outcome = UsageLog::repair(path, Key);
        QCOMPARE(outcome.status, status);
        QVERIFY2(outcome.message.contains(path), qPrintable(outcome.message));
        QVERIFY(!outcome.message.contains(Key));
        QCOMPARE(Contents(path), before);
        // One file when it existed and none when it did not: no damaged copy or work file is left.
        QCOMPARE(FolderEntries(profile.path()).size(), exists ? 1 : 0);
    }

    void choosesTheDatabaseFile_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("useSetting");
        // The setting is used only when it names an existing regular file. An empty setting, a
        // missing file or a folder falls back to Taviro3.mdb in the profile folder.
        QTest::newRow("no setting") << QString() << false;
        QTest::newRow("existing file") << QStringLiteral("elsewhere/Usage.mdb") << true;
        QTest::newRow("file gone") << QStringLiteral("elsewhere/Gone.mdb") << false;
        QTest::newRow("a folder") << QStringLiteral("elsewhere") << false;
    }

    void choosesTheDatabaseFile()
    {
        QFETCH(QString, setting);
        QFETCH(bool, useSetting);
        TempProfile profile;
        QVERIFY(QDir(profile.path()).mkpath(QStringLiteral("elsewhere")));
        Write(profile.filePath(QStringLiteral("elsewhere/Usage.mdb")), "x");
        // An empty setting stays empty; any other is made absolute inside the profile.
        const QString databaseSetting = setting.isEmpty() ? setting : profile.filePath(setting);
        const QString chosen = UsageLog::chooseDatabasePath(databaseSetting, profile.path());
        QCOMPARE(chosen, useSetting ? databaseSetting : profile.filePath(QStringLiteral("Taviro3.mdb")));
    }

    void fullDiskKeepsTheStoredRows()
    {
        TempProfile profile;
        const QString path = profile.filePath(QStringLiteral("Taviro3.mdb"));
        UsageLog log;
        log.open(path, Key);
        log.addRows(NumberedRows(20));
        // The limit is the current size, so further inserts soon run out of room.
        log.setSizeLimit(QFileInfo(path).size());
        int added = 20;
        QString message;
        Kind kind = Kind::Other;
        // added ends as the number of the first row refused, which equals the number of stored
        // rows. The 5000 cap stops the loop if DiskFull never comes.
        for (; added < 5000; ++added) {
            kind = KindThrownBy([&] { log.addRow(NumberedRow(added)); }, &message);
            if (kind != Kind(-1)) {
                break;
            }
        }
        QCOMPARE(kind, Kind::DiskFull);
        QVERIFY2(message.contains(u"disk is full"), qPrintable(message));
        SessionRow rewritten = NumberedRow(3);
        rewritten.TotalSessionData = 99;
        QVERIFY(log.updateRow(rewritten.key(), rewritten)); // rewriting in place needs no room

        // Reopening an already open log reads back what actually reached the file.
        log.open(path, Key);
        QCOMPARE(log.rowCount(), added);
        QCOMPARE(log.row(NumberedRow(added - 1).key()), NumberedRow(added - 1));
        QCOMPARE(log.row(rewritten.key()), rewritten);
    }

    void anOlderLogGainsTheIndexesOfTheHistoryList()
    {
        TempProfile profile;
        const QString path = profile.filePath(QStringLiteral("Taviro3.mdb"));
        // Writing the log creates its indexes; dropping the four history indexes mimics an older
        // file.
        WriteLog(path, NumberedRows(20));
        const int indexes = IndexCount(path);
        DropHistoryIndexes(path);
        QCOMPARE(IndexCount(path), indexes - 4);

        UsageLog log;
        // Opening a writable older log must restore the four indexes.
        log.open(path, Key);
        QCOMPARE(log.rowCount(), 20);
        log.close();
        QCOMPARE(IndexCount(path), indexes);
    }

    void anOlderReadOnlyLogOpensWithoutThem()
    {
        // As root, permissions would not stop writes, so the case runs as nobody instead.
        if (::geteuid() == 0) {
            // File permissions do not bind root: the case runs in a copy of this test as nobody.
            QString output;
            QVERIFY2(RunsAsNobody(QStringLiteral("anOlderReadOnlyLogOpensWithoutThem"), &output),
                     qPrintable(output));
            return;
        }
        TempProfile profile;
        const QString path = profile.filePath(QStringLiteral("Taviro3.mdb"));
        WriteLog(path, NumberedRows(20));
        DropHistoryIndexes(path);
        const QByteArray before = Contents(path);
        // The owner-read-only mode means the open cannot add the indexes. The test checks the log
        // still pages all 20 rows by session time and the file's bytes stay the same.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        UsageLog log;
        log.open(path, Key);
        QCOMPARE(log.rowsPage(HistorySort::SessionTime, 0, 50).size(), 20);
        log.close();
        QCOMPARE(Contents(path), before);
    }

    void readOnlyFileRefusesWrites()
    {
        // Same reason as above: permission checks need a non-root user.
        if (::geteuid() == 0) {
            // File permissions do not bind root: the case runs in a copy of this test as nobody.
            QString output;
            QVERIFY2(RunsAsNobody(QStringLiteral("readOnlyFileRefusesWrites"), &output), qPrintable(output));
            return;
        }
        TempProfile profile;
        const QString path = profile.filePath(QStringLiteral("Taviro3.mdb"));
        WriteLog(path, {NumberedRow(1)});
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        UsageLog log;
        log.open(path, Key);
        // The refused insert leaves the existing row readable.
        QCOMPARE(KindThrownBy([&] { log.addRow(NumberedRow(2)); }), Kind::ReadOnly);
        QCOMPARE(log.row(NumberedRow(1).key()), NumberedRow(1));
    }

    void fileInUseGivesBusy()
    {
        TempProfile profile;
        const QString path = profile.filePath(QStringLiteral("Taviro3.mdb"));
        UsageLog log;
        log.open(path, Key);
        log.addRow(NumberedRow(1));
        SqliteConnection other;
        // A second connection holding an exclusive transaction blocks the log's writes, which must
        // fail with Busy. After the rollback the same insert succeeds, and the count of 2 shows
        // the refused attempt stored nothing.
        QVERIFY(other.open(path, SqliteConnection::OpenMode::ReadWrite, Key));
        QVERIFY(other.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        QCOMPARE(KindThrownBy([&] { log.addRow(NumberedRow(2)); }), Kind::Busy);
        QVERIFY(other.exec(QStringLiteral("ROLLBACK")));
        log.addRow(NumberedRow(2));
        QCOMPARE(log.rowCount(), 2);
    }
};

// Creates a QCoreApplication and runs the cases. A function name on the command line runs only
// that case, which RunsAsNobody relies on. The moc include is needed because the Q_OBJECT class
// lives in this .cpp file.
QTEST_GUILESS_MAIN(TestUsageLog)
#include "tst_usagelog.moc"
