/*
 * Tests SettingsStore against a settings file in a fresh temporary profile for each test, and
 * OptionsSettings on top of it. The tests cover names that match in any letter case, a 1024-byte
 * limit on values, and names listed in first-write order. They also cover catalogue defaults,
 * owner-only files, cached reads, stores that cannot open, damaged files moved aside, and two
 * processes writing at once. The same executable is also the writer process: main runs
 * writeSettingsProcess when it sees the writer switch, and otherwise runs the tests.
 */
#include "TempProfile.h"
#include "storage/SettingsStore.h"
#include "storage/SqliteConnection.h"
#include "storage/settings/OptionsSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace taviro;
using namespace Qt::StringLiterals;

namespace {

// The argument main looks for to run as a writer process rather than as the test suite.
const auto WriterSwitch = "--write-settings"_L1;
// Each writer makes two writes per step, so 300 writes per process.
constexpr int WritesPerProcess = 150;

// The parent rebuilds the same names and texts to check what each writer stored, e.g. valueName(7)
// is "Value7" and valueText("First", 7) is "First-7".
QString valueName(int index)
{
    return u"Value"_s + QString::number(index);
}

QString valueText(const QString& writer, int index)
{
    return writer + u'-' + QString::number(index);
}

// Body of the second process: writes a run of values into its own section, and into one value
// the other writer is rewriting too. The exit code counts the writes that failed.
int writeSettingsProcess(const QString& filePath, const QString& writer)
{
    SettingsStore store(filePath);
    int failures = 0;
    for (int i = 0; i < WritesPerProcess; ++i) {
        // Each write that returns false counts one failure; the second write races the other
        // process on the same value.
        failures += store.writeSetting(writer, valueName(i), valueText(writer, i)) ? 0 : 1;
        failures += store.writeSetting(u"Shared"_s, u"Last"_s, valueText(writer, i)) ? 0 : 1;
    }
    // Capped because exit codes keep only a small range on common platforms; 256 failures could
    // otherwise wrap to 0 and read as success.
    return qMin(failures, 255);
}

bool hasOnlyOwnerPermissions(const QString& path)
{
    // Every group and other bit; the owner bits may be anything.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // A missing file fails, so the check also proves the file exists.
    return QFile::exists(path) && (QFile::permissions(path) & others) == 0;
}

} // namespace

class TestSettingsStore : public QObject
{
    Q_OBJECT

private slots:
    // Each test gets its own profile, so none sees another's settings file; cleanup drops it
    // afterwards.
    void init() { m_profile = std::make_unique<TempProfile>(); }
    void cleanup() { m_profile.reset(); }

    void sectionsAndNamesIgnoreLetterCase()
    {
        SettingsStore store;
        QVERIFY(store.isOpen());
        QVERIFY(store.writeSetting(u"Home ISP"_s, u"HangupIfUsed"_s, u"1"_s));
        QCOMPARE(store.readSetting(u"HOME isp"_s, u"HangUpIfUsed"_s), u"1"_s);

        // Writing under another spelling overwrites the same value, and the listing keeps the
        // spelling of the first write.
        QVERIFY(store.writeSetting(u"home ISP"_s, u"HANGUPIFUSED"_s, u"0"_s));
        QCOMPARE(store.listSettingNames(u"Home ISP"_s), QStringList{u"HangupIfUsed"_s});
        QCOMPARE(store.readSetting(u"Home ISP"_s, u"HangupIfUsed"_s, u"x"_s), u"0"_s);

        // Connection names are not only ASCII.
        QVERIFY(store.writeSetting(u"Büro-Ölnetz"_s, u"LogData"_s, u"11"_s));
        // Letter case is matched beyond ASCII: "BÜRO-ÖLNETZ" finds "Büro-Ölnetz".
        QCOMPARE(store.readSetting(u"BÜRO-ÖLNETZ"_s, u"logdata"_s), u"11"_s);
    }

    void emptyValuesReadAsDefaultAndOversizedOnesAreRefused_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("readBack");

        // The limit counts UTF-8 bytes: 512 × 'é' is 1024 bytes and is kept, 513 × 'é' is 1026 and
        // is refused. An empty value reads as the given default, while a single space is kept as
        // it is.
        QTest::newRow("empty") << QString() << u"fallback"_s;
        QTest::newRow("1,024 bytes") << QString(1024, u'x') << QString(1024, u'x');
        QTest::newRow("1,025 bytes") << QString(1025, u'x') << u"previous"_s;
        QTest::newRow("1,024 bytes in 512 characters") << QString(512, u'é') << QString(512, u'é');
        QTest::newRow("1,026 bytes in 513 characters") << QString(513, u'é') << u"previous"_s;
        QTest::newRow("blank") << u" "_s << u" "_s;
    }

    // A value that could never be read back is refused, and the stored one is kept.
    void emptyValuesReadAsDefaultAndOversizedOnesAreRefused()
    {
        QFETCH(QString, value);
        QFETCH(QString, readBack);
        SettingsStore store;
        QVERIFY(store.writeSetting(u"Options"_s, u"Database"_s, u"previous"_s));
        // Rows expecting "previous" are the refused ones; for them a warning is expected and the
        // write must return false.
        const bool refused = readBack == u"previous"_s;
        if (refused) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"longer than 1024 bytes"_s));
        }
        QCOMPARE(store.writeSetting(u"Options"_s, u"Database"_s, value), !refused);
        QCOMPARE(store.readSetting(u"Options"_s, u"Database"_s, u"fallback"_s), readBack);
        // Even an empty value leaves the name listed, so it is stored and not removed.
        QCOMPARE(store.listSettingNames(u"Options"_s), QStringList{u"Database"_s});
    }

    void namesAreListedInFirstWriteOrder()
    {
        SettingsStore store;
        const QString section = u"Users"_s;
        for (const QString& name : {u"carol"_s, u"alice"_s, u"bob"_s}) {
            QVERIFY(store.writeSetting(section, name, u"p"_s));
        }
        // Rewriting under another case keeps carol first; only removing and writing again moves a
        // name to the end.
        QVERIFY(store.writeSetting(section, u"CAROL"_s, u"new"_s));
        QCOMPARE(store.listSettingNames(section), (QStringList{u"carol"_s, u"alice"_s, u"bob"_s}));

        store.removeSetting(section, u"Alice"_s);
        QCOMPARE(store.listSettingNames(section), (QStringList{u"carol"_s, u"bob"_s}));
        QVERIFY(store.writeSetting(section, u"alice"_s, u"back"_s));
        QCOMPARE(store.listSettingNames(section), (QStringList{u"carol"_s, u"bob"_s, u"alice"_s}));

        QVERIFY(store.listSettingNames(u"No Such Section"_s).isEmpty());
    }

    void removingWhatIsMissingChangesNothing()
    {
        SettingsStore store;
        QVERIFY(store.writeSetting(u"Home ISP"_s, u"StartOfMonth"_s, u"15"_s));
        // Removing a missing section or name returns nothing and must leave other values alone.
        store.removeSetting(u"No Such Section"_s, u"StartOfMonth"_s);
        store.removeSetting(u"Home ISP"_s, u"NoSuchValue"_s);
        QCOMPARE(store.readSetting(u"Home ISP"_s, u"StartOfMonth"_s), u"15"_s);

        store.removeSetting(u"home isp"_s, u"startofmonth"_s);
        // After removal the read falls back to the catalogue's default for StartOfMonth, "1".
        QCOMPARE(store.readSetting(u"Home ISP"_s, u"StartOfMonth"_s), u"1"_s);
        QVERIFY(store.listSettingNames(u"Home ISP"_s).isEmpty());
    }

    void readsWithoutDefaultUseTheCatalogue()
    {
        SettingsStore store;
        QCOMPARE(store.readSetting(u"Options"_s, u"DatabasePassword"_s), u"Rb8Vq-Ge"_s);
        QCOMPARE(store.readSetting(u"Home ISP"_s, u"1PeakTime"_s), u"6:00:00 PM"_s);
        // A name with no catalogue default reads as an empty string.
        QCOMPARE(store.readSetting(u"Home ISP"_s, u"NoSuchValue"_s), QString());
        // An explicit default wins over the catalogue's.
        QCOMPARE(store.readSetting(u"Options"_s, u"BackupDate"_s, u"01/01/01"_s), u"01/01/01"_s);
    }

    void accountNamedOptionsSharesTheSection()
    {
        SettingsStore store;
        // "Options" holds program values and account values together; the listing shows only
        // written names, never defaults.
        QVERIFY(store.writeSetting(u"Options"_s, u"Database"_s, u"/data/Taviro3.mdb"_s));
        QVERIFY(store.writeSetting(u"Options"_s, u"StartOfMonth"_s, u"15"_s));
        QCOMPARE(store.readSetting(u"Options"_s, u"StartOfMonth"_s), u"15"_s);
        QCOMPARE(store.readSetting(u"Options"_s, u"WarnMeTime"_s), u"5"_s);
        QCOMPARE(store.readSetting(u"Options"_s, u"Database"_s), u"/data/Taviro3.mdb"_s);
        QCOMPARE(store.listSettingNames(u"Options"_s), (QStringList{u"Database"_s, u"StartOfMonth"_s}));
    }

    void valuesLastInAPrivateFile()
    {
        {
            SettingsStore store;
            QVERIFY(store.writeSetting(u"Options"_s, u"NotFirstRun"_s, u"1"_s));
            QVERIFY(hasOnlyOwnerPermissions(m_profile->filePath(u"settings.db"_s)));
            // The write-ahead log must exist and be owner-only while the store is open, since
            // hasOnlyOwnerPermissions fails on a missing file.
            QVERIFY(hasOnlyOwnerPermissions(m_profile->filePath(u"settings.db-wal"_s)));
        }
        // A new store on the same profile reads what the closed one wrote.
        SettingsStore reopened;
        QCOMPARE(reopened.readSetting(u"Options"_s, u"NotFirstRun"_s), u"1"_s);
    }

    void optionsAreReadAfreshOnEveryCall()
    {
        SettingsStore store;
        SettingsStore otherWindow;
        const OptionsSettings options(store);
        QCOMPARE(options.databasePassword(), u"Rb8Vq-Ge"_s);
        QCOMPARE(options.connectionBackend(), u"auto"_s);
        QVERIFY(!options.forceQuit());

        // OptionsSettings keeps nothing: a write through another store shows on its next call, and
        // "TRUE" reads as true.
        QVERIFY(otherWindow.writeSetting(u"Options"_s, u"ForceQuit"_s, u"TRUE"_s));
        QVERIFY(otherWindow.writeSetting(u"Options"_s, u"Database"_s, u"/data/Other.mdb"_s));
        QVERIFY(options.forceQuit());
        QCOMPARE(options.databasePath(), u"/data/Other.mdb"_s);
    }

    void keptReadsFollowOwnWritesAtOnceAndAnotherProgramsAfterTheInterval()
    {
        SettingsStore recorder;
        SettingsStore other;
        // Kept values last far longer than this test. The 1 and 5 ms wait below fit the interval
        // being counted in milliseconds.
        recorder.keepReadValues(3'600'000);
        const QString initial = recorder.readSetting(u"Options"_s, u"Database"_s);
        // Its own writes and removals, under any letter case, are read back at once.
        QVERIFY(recorder.writeSetting(u"options"_s, u"DATABASE"_s, u"/a.db"_s));
        QCOMPARE(recorder.readSetting(u"Options"_s, u"Database"_s), u"/a.db"_s);
        recorder.removeSetting(u"OPTIONS"_s, u"database"_s);
        // A removal drops the kept value too, so the read falls back to what it was before its own
        // write.
        QCOMPARE(recorder.readSetting(u"Options"_s, u"Database"_s), initial);
        // Another program's write waits for the interval.
        QVERIFY(other.writeSetting(u"Options"_s, u"Database"_s, u"/b.db"_s));
        // Another store's write is not seen while the kept value is still fresh.
        QCOMPARE(recorder.readSetting(u"Options"_s, u"Database"_s), initial);

        SettingsStore briefly;
        briefly.keepReadValues(1);
        // A fresh store has nothing kept, so it reads the other program's latest write.
        QCOMPARE(briefly.readSetting(u"Options"_s, u"Database"_s), u"/b.db"_s);
        QVERIFY(other.writeSetting(u"Options"_s, u"Database"_s, u"/c.db"_s));
        // Waiting longer than the 1-unit interval makes the next read go to the file again.
        QTest::qWait(5);
        QCOMPARE(briefly.readSetting(u"Options"_s, u"Database"_s), u"/c.db"_s);
    }

    void unopenableStoreGivesDefaultsAndRefusesWrites_data()
    {
        QTest::addColumn<QString>("relativePath");
        // One row puts the file under a plain file, the other names a folder as the file; both
        // entries are made below for each row.
        QTest::newRow("folder is a file") << u"plain-file/settings.db"_s;
        QTest::newRow("file is a folder") << u"folder"_s;
    }

    void unopenableStoreGivesDefaultsAndRefusesWrites()
    {
        QFETCH(QString, relativePath);
        QFile plainFile(m_profile->filePath(u"plain-file"_s));
        QVERIFY(plainFile.open(QIODevice::WriteOnly));
        plainFile.close();
        QVERIFY(QDir(m_profile->path()).mkdir(u"folder"_s));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"cannot be opened"_s));
        SettingsStore store(m_profile->filePath(relativePath));
        QVERIFY(!store.isOpen());
        // A store that cannot open still gives catalogue and explicit defaults, refuses writes,
        // ignores removals and lists nothing.
        QCOMPARE(store.readSetting(u"Options"_s, u"DatabasePassword"_s), u"Rb8Vq-Ge"_s);
        QCOMPARE(store.readSetting(u"Home ISP"_s, u"Cost"_s, u"3"_s), u"3"_s);
        QVERIFY(!store.writeSetting(u"Home ISP"_s, u"Cost"_s, u"7"_s));
        store.removeSetting(u"Home ISP"_s, u"Cost"_s);
        QVERIFY(store.listSettingNames(u"Home ISP"_s).isEmpty());
    }

    void fileThatIsNoDatabaseIsMovedAside()
    {
        // 4096 bytes with no database header, so opening must fail and the file be moved aside.
        const QByteArray garbage(4096, 'G');
        QFile file(m_profile->filePath(u"settings.db"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(garbage);
        file.close();

        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"was damaged; it is kept as .*settings\\.db\\.damaged-"_s));
        SettingsStore store;
        QVERIFY(store.isOpen());
        QVERIFY(store.writeSetting(u"Options"_s, u"NotFirstRun"_s, u"1"_s));
        QCOMPARE(store.readSetting(u"Options"_s, u"NotFirstRun"_s), u"1"_s);

        // Exactly one copy is made, with the original bytes, and a new file is used in its place.
        const QStringList damaged = QDir(m_profile->path()).entryList({u"settings.db.damaged-*"_s});
        QCOMPARE(damaged.size(), 1);
        QFile kept(m_profile->filePath(damaged.first()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), garbage);
    }

    void aDamagedFileGoesAsideWithItsLogAndBesideEarlierCopies()
    {
        const QString path = m_profile->filePath(u"settings.db"_s);
        const QByteArray garbage(4096, 'G');
        const QByteArray staleLog(4096, 'W');
        // A stale write-ahead log beside the damaged file; it must go aside with it.
        const QList<std::pair<QString, QByteArray>> files{{path, garbage}, {path + u"-wal"_s, staleLog}};
        for (const auto& [file, content] : files) {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
        }
        // Copies kept from earlier damage in this very second and the next few.
        const QDateTime now = QDateTime::currentDateTime();
        QStringList earlier;
        for (int second = 0; second < 5; ++second) {
            earlier.append(u"settings.db.damaged-"_s + now.addSecs(second).toString(u"yyyyMMdd-HHmmss"_s));
            QFile out(m_profile->filePath(earlier.constLast()));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(earlier.constLast().toUtf8());
        }

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"was damaged"_s));
        SettingsStore store;
        QVERIFY(store.writeSetting(u"Options"_s, u"NotFirstRun"_s, u"1"_s));

        // Each earlier copy still holds its own name as content, so none was overwritten.
        for (const QString& name : std::as_const(earlier)) {
            QFile kept(m_profile->filePath(name));
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), name.toUtf8());
        }
        QStringList damaged = QDir(m_profile->path()).entryList({u"settings.db.damaged-*"_s}, QDir::Files);
        // Dropping the earlier copies and the log leaves only the copy made now.
        damaged.removeIf(
            [&earlier](const QString& name) { return earlier.contains(name) || name.endsWith(u"-wal"_s); });
        QCOMPARE(damaged.size(), 1);
        QFile kept(m_profile->filePath(damaged.constFirst()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), garbage);
        // The write-ahead log went with the file it belongs to, not left for the new one.
        QFile keptLog(kept.fileName() + u"-wal"_s);
        QVERIFY(keptLog.open(QIODevice::ReadOnly));
        QCOMPARE(keptLog.readAll(), staleLog);
    }

    void damagedFileKeepsWhatCanBeRead()
    {
        const QString path = m_profile->filePath(u"settings.db"_s);
        {
            SettingsStore store;
            QVERIFY(store.writeSetting(u"Home ISP"_s, u"StartOfMonth"_s, u"15"_s));
            QVERIFY(store.writeSetting(u"Users"_s, u"alice"_s, u"secret-hash"_s));
        }
        // Wreck the page of the name index; the rows themselves stay readable.
        qint64 indexPage = 0;
        qint64 pageSize = 0;
        {
            SqliteConnection connection;
            QVERIFY(connection.open(path, SqliteConnection::OpenMode::ReadOnly));
            SqliteStatement page =
                connection.prepare(u"SELECT rootpage FROM sqlite_master WHERE type = 'index'"_s);
            QCOMPARE(page.step(), SqliteStatement::Step::Row);
            indexPage = page.columnInt64(0);
            SqliteStatement size = connection.prepare(u"PRAGMA page_size"_s);
            QCOMPARE(size.step(), SqliteStatement::Step::Row);
            pageSize = size.columnInt64(0);
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Pages are numbered from 1, so page 3 of 4096-byte pages starts at byte 8192.
        QVERIFY(file.seek((indexPage - 1) * pageSize));
        file.write(QByteArray(int(pageSize), '\xff'));
        file.close();

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"was damaged"_s));
        SettingsStore store;
        // Rows survive the wrecked index: reads, listings and new writes still work after the file
        // is moved aside.
        QCOMPARE(store.readSetting(u"home isp"_s, u"StartOfMonth"_s), u"15"_s);
        QCOMPARE(store.listSettingNames(u"Users"_s), QStringList{u"alice"_s});
        QVERIFY(store.writeSetting(u"Users"_s, u"bob"_s, u"other-hash"_s));
        const QStringList damaged =
            QDir(m_profile->path()).entryList({u"settings.db.damaged-*"_s}, QDir::Files);
        // The damaged copy, with the write-ahead log it had when it was found.
        QCOMPARE(damaged.size(), 2);
        QCOMPARE(damaged.filter(u"-wal"_s).size(), 1);
    }

    void twoProcessesWriteAtOnce()
    {
        const QString path = m_profile->filePath(u"settings.db"_s);
        const QStringList writers{u"First"_s, u"Second"_s};
        std::vector<std::unique_ptr<QProcess>> processes;
        for (const QString& writer : writers) {
            // Both writers are this same executable started with the switch, the path and a
            // section name; forwarded channels let their output show.
            auto& process = processes.emplace_back(std::make_unique<QProcess>());
            process->setProcessChannelMode(QProcess::ForwardedChannels);
            process->start(QCoreApplication::applicationFilePath(), {WriterSwitch, path, writer});
        }
        for (auto& process : processes) {
            // Each child must end normally within a minute with exit code 0, that is, with no
            // failed write.
            QVERIFY(process->waitForFinished(60000));
            QCOMPARE(process->exitStatus(), QProcess::NormalExit);
            QCOMPARE(process->exitCode(), 0);
        }

        SettingsStore store;
        for (const QString& writer : writers) {
            QStringList expectedNames;
            for (int i = 0; i < WritesPerProcess; ++i) {
                QCOMPARE(store.readSetting(writer, valueName(i)), valueText(writer, i));
                expectedNames.append(valueName(i));
            }
            // Every value of each writer survives, and its names list in the order written.
            QCOMPARE(store.listSettingNames(writer), expectedNames);
        }
        // The shared value ends as the last text of one writer, whichever wrote last, never a mix
        // or an earlier step.
        const QString last = store.readSetting(u"Shared"_s, u"Last"_s);
        QVERIFY2(last == valueText(writers[0], WritesPerProcess - 1) ||
                     last == valueText(writers[1], WritesPerProcess - 1),
                 qPrintable(last));
    }

private:
    std::unique_ptr<TempProfile> m_profile;
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // Exactly three arguments after the program name, the first being the switch, select the
    // writer role; any other command line runs the tests.
    if (arguments.size() == 4 && arguments.at(1) == WriterSwitch) {
        return writeSettingsProcess(arguments.at(2), arguments.at(3));
    }
    TestSettingsStore test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settingsstore.moc"
