/*
 * Runs the taviro-recorder binary beside TAVIRO_BINARY with --system --import to bring a desktop
 * profile (settings, usage log and its backup) into the service's profile named by TAVIRO_HOME.
 * initTestCase builds one 100,000-row source profile and records its file digests and a checksum
 * of its rows. Each test compares the target's rows, read with the key the target's own settings
 * hold, against those, and checks the source is byte for byte unchanged. runImport either waits
 * for the recorder or kills it at a pause step. HeadlessProgram then starts the recorder as the
 * service, and lockHolderOf tells when it has taken the profile.
 */
#include "HeadlessProgram.h"
#include "storage/SettingsCatalogue.h"
#include "storage/SettingsStore.h"
#include "storage/settings/OptionsSettings.h"
#include "storage/usagelog/DatabaseBackup.h"
#include "storage/usagelog/UsageLog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace taviro;
using namespace Qt::StringLiterals;

namespace {

// A minute apart, 100,000 rows go back about 69 days.
constexpr int ManyRows = 100'000;
const QString SourceKey = QStringLiteral("a person's own key");
const QString ServiceKey = QStringLiteral("the service's key");

QString recorderPath()
{
    // The recorder is looked for in the same folder as the main binary.
    return QFileInfo(QStringLiteral(TAVIRO_BINARY)).dir().filePath(QStringLiteral("taviro-recorder"));
}

// Rows a minute apart, going back from today.
QList<SessionRow> rowsFrom(int first, int count)
{
    QList<SessionRow> rows;
    rows.reserve(count);
    // Row `index` starts at 23:59 today minus `index` minutes, e.g. index 1440 is 23:59 yesterday.
    const QDateTime start(QDate::currentDate(), QTime(23, 59, 0));
    // Ranges from different calls overlap by index: rowsFrom(ManyRows - 10, 20) shares indexes
    // 99990..99999 with the source and adds 100000..100009.
    for (int index = first; index < first + count; ++index) {
        const QDateTime on = start.addSecs(-60LL * index);
        // The data figure 0.5 * index and the log-on time differ per index; odd indexes get user
        // Ann, even ones none, and ISP names cycle through three.
        rows << SessionRow{on.date(),
                           on.time(),
                           0.01 + index % 7,
                           0.5 * index,
                           on.time().addSecs(30),
                           QStringLiteral("ISP %1").arg(index % 3),
                           index % 2 ? QStringLiteral("Ann") : QString()};
    }
    return rows;
}

// A profile folder as the desktop program leaves it: settings with the log's key and a user, the
// log and its backup.
void makeProfile(const QString& folder, const QString& key, const QList<SessionRow>& rows)
{
    // Writes settings.db into the folder with the log's key and one user, so an import has both to
    // carry over.
    SettingsStore settings(QDir(folder).filePath(QStringLiteral("settings.db")));
    QVERIFY(OptionsSettings(settings).setDatabasePassword(key));
    QVERIFY(
        settings.writeSetting(SettingsCatalogue::usersSection(), QStringLiteral("Ann"), QStringLiteral("x")));
    UsageLog log;
    // An empty configured path makes chooseDatabasePath give the folder's default log path.
    log.open(UsageLog::chooseDatabasePath({}, folder), key);
    log.addRows(rows);
    // A non-empty result is taken as the backup having been made; initTestCase expects it beside
    // the log.
    QVERIFY(!DatabaseBackup::backupDatabase(log).isEmpty());
}

struct LogContents
{
    qint64 rows = 0;
    QByteArray checksum;
};

// The rows of the profile's log, read with the key its settings hold, opened as the service opens
// it (a transaction a kill cut short is rolled back).
LogContents contentsOf(const QString& folder)
{
    SettingsStore settings(QDir(folder).filePath(QStringLiteral("settings.db")),
                           SettingsStore::Access::ReadOnly);
    // Uses the log path the settings name, falling back to the folder's default when none is set.
    const QString path = UsageLog::chooseDatabasePath(OptionsSettings(settings).databasePath(), folder);
    if (!QFileInfo::exists(path)) {
        // A missing log gives zero rows and the digest of no bytes, which is also what an existing
        // but empty log hashes to, so both compare equal.
        return {0, QCryptographicHash::hash({}, QCryptographicHash::Sha256)};
    }
    UsageLog log;
    // The key comes from the folder's own settings, so a target keeping its own key is read with
    // that key.
    log.open(path, OptionsSettings(settings).databasePassword());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    LogContents contents;
    log.forEachRow(LogFilter{}, [&](const SessionRow& row) {
        ++contents.rows;
        // Dereferences TotalSessionTime, TotalSessionData and TimeLogOff, so every row read must
        // carry all three.
        hash.addData(QStringList{row.Date.toString(Qt::ISODate), row.TimeLogOn.toString(Qt::ISODate),
                                 QString::number(*row.TotalSessionTime),
                                 QString::number(*row.TotalSessionData),
                                 row.TimeLogOff->toString(Qt::ISODate), row.ISPName, row.User}
                         .join(u'|')
                         .toUtf8());
    });
    contents.checksum = hash.result();
    return contents;
}

// Every file of the folder with a digest of its bytes; without the settings' write-ahead log and its
// index when `withIndexes` is false (readers of the settings make them).
QMap<QString, QByteArray> filesOf(const QString& folder, bool withIndexes = true)
{
    QMap<QString, QByteArray> files;
    // Hidden files are included so no leftover can slip past a comparison.
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
        // Reading settings creates -wal and -shm files, so comparisons around reads leave them
        // out.
        if (!withIndexes && (file.fileName().endsWith(u"-wal") || file.fileName().endsWith(u"-shm"))) {
            continue;
        }
        QFile content(file.filePath());
        // A file that cannot be opened is left out of the map.
        if (content.open(QIODevice::ReadOnly)) {
            files.insert(file.fileName(),
                         QCryptographicHash::hash(content.readAll(), QCryptographicHash::Sha256));
        }
    }
    return files;
}

// status is -1 when the recorder did not start, did not exit normally or was killed; said holds
// what it printed.
struct Run
{
    int status = -1;
    QByteArray said;
};

// The process that holds the profile's lock.
qint64 lockHolderOf(const QString& folder)
{
    qint64 pid = 0;
    QString host;
    QString application;
    // The PID stored in the profile's taviro.lock; tests poll it until it equals the process they
    // started.
    QLockFile(QDir(folder).filePath(u"taviro.lock"_s)).getLockInfo(&pid, &host, &application);
    return pid;
}

Run runImport(const QString& target, const QStringList& arguments, const QString& pauseAt = {},
              const QString& toolsFolder = {})
{
    QProcess recorder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TAVIRO_HOME"), target);
    if (!toolsFolder.isEmpty()) {
        // Prepending toolsFolder lets a systemctl script there be found before the system's.
        environment.insert(u"PATH"_s, toolsFolder + u':' + environment.value(u"PATH"_s));
    }
    if (!pauseAt.isEmpty()) {
        environment.insert(QStringLiteral("TAVIRO_PAUSE_AT"), pauseAt);
    }
    recorder.setProcessEnvironment(environment);
    recorder.start(recorderPath(), arguments);
    // A failed start returns a default Run with status -1.
    if (!recorder.waitForStarted()) {
        return {};
    }
    Run run;
    if (pauseAt.isEmpty()) {
        // Up to five minutes, enough for the 100,000-row source.
        recorder.waitForFinished(300'000);
        run.said = recorder.readAllStandardOutput() + recorder.readAllStandardError();
        // A crash gives -1, distinct from any exit code.
        run.status = recorder.exitStatus() == QProcess::NormalExit ? recorder.exitCode() : -1;
        return run;
    }
    const QByteArray paused = QByteArray("paused at ") + pauseAt.toUtf8();
    // Only stderr carries the pause marker; the loop also ends if the recorder exits, so callers
    // check for the marker themselves.
    while (!run.said.contains(paused) && recorder.state() == QProcess::Running) {
        recorder.waitForReadyRead(1000);
        run.said += recorder.readAllStandardError();
    }
    // QProcess::kill sends SIGKILL on Unix, so the import gets no chance to clean up.
    recorder.kill();
    recorder.waitForFinished();
    return run;
}

} // namespace

class ProfileImportTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void importsEveryRowOnce();
    void mergesIntoALogWithRows();
    void takesSettingsStillInTheirWriteAheadLog();
    void stopsAndRestartsTheRunningService();
    void killedImportLeavesNothingOrAll_data();
    void killedImportLeavesNothingOrAll();
    void refusesWhatItCannotImport_data();
    void refusesWhatItCannotImport();

private:
    // Source profile built once and shared by every test; its digests and row checksum are the
    // baseline each test compares with.
    QTemporaryDir m_source;
    LogContents m_sourceContents;
    QMap<QString, QByteArray> m_sourceFiles;
};

void ProfileImportTest::initTestCase()
{
    QVERIFY(QFileInfo(recorderPath()).isExecutable());
    // The recorder must be there, or every test would only report failed starts.
    makeProfile(m_source.path(), SourceKey, rowsFrom(0, ManyRows));
    // As a person's closed profile is: nothing beside the settings, which the import must not make
    // either (root's files there would keep their owner out).
    m_sourceFiles = filesOf(m_source.path());
    // Exactly these three files, so makeProfile left no -wal or -shm behind for the checks on the
    // source.
    QCOMPARE(m_sourceFiles.keys(), (QStringList{u"Taviro3.mdb"_s, u"Taviro3.mdbackup"_s, u"settings.db"_s}));
    // The source is read through a copy, because reading its settings would create files in it.
    QTemporaryDir copy;
    for (const QString& name : m_sourceFiles.keys()) {
        QVERIFY(QFile::copy(m_source.filePath(name), copy.filePath(name)));
    }
    m_sourceContents = contentsOf(copy.path());
    // Confirms every fixture row was written.
    QCOMPARE(m_sourceContents.rows, ManyRows);
}

void ProfileImportTest::importsEveryRowOnce()
{
    QTemporaryDir target;
    // The target folder does not exist yet, so the import must create it.
    const QString folder = target.filePath(QStringLiteral("taviro"));
    const QStringList arguments{QStringLiteral("--system"), QStringLiteral("--import"), m_source.path()};
    const Run first = runImport(folder, arguments);
    // On failure the recorder's output is shown.
    QVERIFY2(first.status == 0, first.said.constData());

    const LogContents imported = contentsOf(folder);
    QCOMPARE(imported.rows, m_sourceContents.rows);
    QCOMPARE(imported.checksum, m_sourceContents.checksum);
    // The settings came with the log's key and the users; the backup came too, and only the
    // service can read any of it.
    SettingsStore settings(QDir(folder).filePath(QStringLiteral("settings.db")),
                           SettingsStore::Access::ReadOnly);
    QCOMPARE(OptionsSettings(settings).databasePassword(), SourceKey);
    QCOMPARE(settings.readSetting(SettingsCatalogue::usersSection(), QStringLiteral("Ann")),
             QStringLiteral("x"));
    QVERIFY(QFileInfo::exists(DatabaseBackup::backupPathFor(UsageLog::chooseDatabasePath({}, folder))));
    // 0x0077 covers all group and other permission bits; none may be set on the folder or its
    // files.
    QCOMPARE(QFileInfo(folder).permissions() & 0x0077, QFileDevice::Permissions{});
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
        QVERIFY2((file.permissions() & 0x0077) == QFileDevice::Permissions{}, qPrintable(file.fileName()));
    }

    // Taken after the reads above, so the second run is compared against the same files.
    const QMap<QString, QByteArray> afterFirst = filesOf(folder);
    const Run second = runImport(folder, arguments);
    QVERIFY2(second.status == 0, second.said.constData());
    // A repeat import must add nothing and change no byte, and it still exits 0.
    QVERIFY2(second.said.contains("Nothing to add"), second.said.constData());
    QCOMPARE(filesOf(folder), afterFirst);
    QCOMPARE(filesOf(m_source.path()), m_sourceFiles);
}

void ProfileImportTest::mergesIntoALogWithRows()
{
    // The service has recorded already, with a key of its own: its rows and settings stay, the
    // person's rows join them, and the rows both hold are not doubled.
    QTemporaryDir target;
    // Target rows 99990..100009 with the service's key: ten shared with the source and ten the
    // source lacks.
    makeProfile(target.path(), ServiceKey, rowsFrom(ManyRows - 10, 20));
    const QStringList arguments{QStringLiteral("--system"), QStringLiteral("--import"), m_source.path()};
    const Run first = runImport(target.path(), arguments);
    QVERIFY2(first.status == 0, first.said.constData());
    // Only the source's 99990 rows not already in the target are reported as added.
    QVERIFY2(first.said.contains(QByteArray(QByteArray::number(ManyRows - 10) + " row")),
             first.said.constData());
    const LogContents merged = contentsOf(target.path());
    // 100,000 source rows plus the target's ten own rows; the shared ten are not doubled.
    QCOMPARE(merged.rows, ManyRows + 10);
    SettingsStore settings(target.filePath(QStringLiteral("settings.db")), SettingsStore::Access::ReadOnly);
    // The target keeps its own key; the imported rows are readable under it.
    QCOMPARE(OptionsSettings(settings).databasePassword(), ServiceKey);

    const Run second = runImport(target.path(), arguments);
    QVERIFY2(second.said.contains("Nothing to add"), second.said.constData());
    // Unchanged checksum shows nothing was added or reordered.
    QCOMPARE(contentsOf(target.path()).checksum, merged.checksum);
    QCOMPARE(filesOf(m_source.path()), m_sourceFiles);
}

void ProfileImportTest::takesSettingsStillInTheirWriteAheadLog()
{
    // The desktop program has the settings open: its last change may not have reached the file.
    QTemporaryDir source;
    makeProfile(source.path(), SourceKey, rowsFrom(0, 10));
    // Left open so Bob's write stays in settings.db-wal, not yet in the main file.
    SettingsStore open(source.filePath(u"settings.db"_s));
    QVERIFY(open.writeSetting(SettingsCatalogue::usersSection(), u"Bob"_s, u"y"_s));
    // Asserts the write is in the write-ahead log, or the test would not test it.
    QVERIFY(QFileInfo(source.filePath(u"settings.db-wal"_s)).size() > 0);
    QTemporaryDir target;
    const Run imported = runImport(target.path(), {u"--system"_s, u"--import"_s, source.path()});
    QVERIFY2(imported.status == 0, imported.said.constData());
    SettingsStore settings(target.filePath(u"settings.db"_s), SettingsStore::Access::ReadOnly);
    // Bob can only have come through the write-ahead log.
    QCOMPARE(settings.readSetting(SettingsCatalogue::usersSection(), u"Bob"_s), u"y"_s);
    QCOMPARE(OptionsSettings(settings).databasePassword(), SourceKey);
    QCOMPARE(contentsOf(target.path()).rows, 10);
}

void ProfileImportTest::stopsAndRestartsTheRunningService()
{
    // The service records into its profile; systemctl's stand-in ends it as `systemctl stop` does.
    QTemporaryDir target;
    QTemporaryDir tools;
    // The recorder runs as the service on the target profile, with an offline network file.
    HeadlessProgram service(recorderPath(), target.path(), target.filePath(u"offline.json"_s));
    QVERIFY(service.start());
    // The lock holder becomes the service once it has taken the profile; up to 60 s.
    QTRY_COMPARE_WITH_TIMEOUT(lockHolderOf(target.path()), service.processId(), 60'000);
    QFile systemctl(tools.filePath(u"systemctl"_s));
    QVERIFY(systemctl.open(QIODevice::WriteOnly));
    // The script appends its arguments to `calls` and, for stop, sends SIGTERM to the service.
    systemctl.write(
        QByteArray("#!/bin/sh\necho \"$@\" >> '") + QFile::encodeName(tools.filePath(u"calls"_s)) +
        "'\nif [ \"$1\" = stop ]; then kill -TERM " + QByteArray::number(service.processId()) + "; fi\n");
    systemctl.close();
    // Owner read, write and execute, so it can be run from PATH.
    systemctl.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const Run imported =
        runImport(target.path(), {u"--system"_s, u"--import"_s, m_source.path()}, {}, tools.path());
    QVERIFY2(imported.status == 0, imported.said.constData());
    // SIGTERM must end the service cleanly with status 0.
    QCOMPARE(service.waitForExit(60'000), 0);
    QFile calls(tools.filePath(u"calls"_s));
    QVERIFY(calls.open(QIODevice::ReadOnly));
    // Stop strictly before start, each once, for taviro.service.
    QCOMPARE(calls.readAll(), QByteArray("stop taviro.service\nstart taviro.service\n"));
    // The target had no rows, so it must now hold exactly the source's.
    QCOMPARE(contentsOf(target.path()).checksum, m_sourceContents.checksum);
}

void ProfileImportTest::killedImportLeavesNothingOrAll_data()
{
    QTest::addColumn<QString>("step");
    // committed is true for steps from the commit on; withRows gives the target rows so the import
    // merges instead of moving files in.
    QTest::addColumn<bool>("committed");
    QTest::addColumn<bool>("withRows");
    // Killed at any staging step, nothing may land in the target.
    QTest::newRow("settings staged") << u"import-settings-staged"_s << false << false;
    QTest::newRow("log staged") << u"import-log-staged"_s << false << false;
    QTest::newRow("backup staged") << u"import-backup-staged"_s << false << false;
    QTest::newRow("committed") << u"import-committed"_s << true << false;
    QTest::newRow("backup moved") << u"import-backup-moved"_s << true << false;
    QTest::newRow("log moved") << u"import-log-moved"_s << true << false;
    QTest::newRow("settings moved") << u"import-settings-moved"_s << true << false;
    // Rows merged but not committed must roll back to the target's own.
    QTest::newRow("rows merged, not committed") << u"import-rows-merged"_s << false << true;
}

void ProfileImportTest::killedImportLeavesNothingOrAll()
{
    QFETCH(QString, step);
    QFETCH(bool, committed);
    QFETCH(bool, withRows);
    QTemporaryDir target;
    if (withRows) {
        // Indexes 100000..100004, none shared with the source, so the final count is the sum.
        makeProfile(target.path(), ServiceKey, rowsFrom(ManyRows, 5));
    }
    // With no target log this is zero rows and the empty digest.
    const LogContents before = contentsOf(target.path());
    const QStringList arguments{QStringLiteral("--system"), QStringLiteral("--import"), m_source.path()};
    const Run killed = runImport(target.path(), arguments, step);
    // runImport also returns if the recorder exits early, so the kill at this step is confirmed
    // here.
    QVERIFY2(killed.said.contains(QByteArray("paused at " + step.toUtf8())), killed.said.constData());

    // The next start of the recorder finishes an import cut short after its commit.
    HeadlessProgram recorder(recorderPath(), target.path(), target.filePath(u"offline.json"_s));
    QVERIFY(recorder.start());
    // The killed import left its lock behind: the recorder's own shows it has started.
    QTRY_COMPARE_WITH_TIMEOUT(lockHolderOf(target.path()), recorder.processId(), 60'000);
    // SIGTERM with up to 60 s; a non-zero status shows the recorder's output.
    const int ended = recorder.endWith(SIGTERM, 60'000);
    QVERIFY2(ended == 0, qPrintable(recorder.output()));
    // Staged files, markers and merge state of the import must all be gone.
    const QStringList left =
        QDir(target.path())
            .entryList({u"*.import"_s, u"*.import-*"_s, u"import.committed"_s, u"import.merging"_s});
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
    const LogContents after = contentsOf(target.path());
    // A committed import is finished by the restart; an uncommitted one leaves the target as
    // before.
    if (committed) {
        QCOMPARE(after.rows, m_sourceContents.rows);
        QCOMPARE(after.checksum, m_sourceContents.checksum);
    } else {
        QCOMPARE(after.rows, before.rows);
        QCOMPARE(after.checksum, before.checksum);
    }
    // A fresh import then brings every source row, whatever the kill left.
    const Run again = runImport(target.path(), arguments);
    QVERIFY2(again.status == 0, again.said.constData());
    // Source rows plus the target's own: 100,000 plus 5 with rows, plus 0 without.
    QCOMPARE(contentsOf(target.path()).rows, m_sourceContents.rows + before.rows);
    QCOMPARE(filesOf(m_source.path()), m_sourceFiles);
}

void ProfileImportTest::refusesWhatItCannotImport_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    // 2 for wrong arguments, 1 for a folder it cannot import from.
    QTest::newRow("without --system") << QStringList{u"--import"_s, u"SOURCE"_s} << 2;
    QTest::newRow("no folder named") << QStringList{u"--system"_s, u"--import"_s} << 2;
    QTest::newRow("no such folder") << QStringList{u"--system"_s, u"--import"_s, u"/nonexistent/taviro"_s}
                                    << 1;
    QTest::newRow("a folder without a profile") << QStringList{u"--system"_s, u"--import"_s, u"EMPTY"_s} << 1;
    QTest::newRow("the service's own profile") << QStringList{u"--system"_s, u"--import"_s, u"TARGET"_s} << 1;
}

void ProfileImportTest::refusesWhatItCannotImport()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QTemporaryDir target;
    QTemporaryDir empty;
    makeProfile(target.path(), ServiceKey, rowsFrom(0, 3));
    // Temporary paths exist only now, so the data rows use placeholders replaced here.
    arguments.replaceInStrings(u"SOURCE"_s, m_source.path());
    arguments.replaceInStrings(u"EMPTY"_s, empty.path());
    arguments.replaceInStrings(u"TARGET"_s, target.path());
    // Without -wal and -shm, since makeProfile's settings may leave them.
    const QMap<QString, QByteArray> before = filesOf(target.path(), false);
    const Run refused = runImport(target.path(), arguments);
    QVERIFY2(refused.status == status, refused.said.constData());
    // A refusal must say why.
    QVERIFY(!refused.said.isEmpty());
    // Nothing in the target may change on a refusal.
    QCOMPARE(filesOf(target.path(), false), before);
}

QTEST_GUILESS_MAIN(ProfileImportTest)
#include "tst_profileimport.moc"
