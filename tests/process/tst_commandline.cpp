/*
 * Runs the taviro command line against a profile while a headless recorder writes to it, and
 * checks status, log, totals, accounts and alert in table, JSON and CSV form. initTestCase writes
 * two January rows, gives Home ISP a daily data limit, connects the simulated network and starts
 * the recorder. It then waits until the recorder's mirror of the session shows 3 MB and at least
 * two seconds, so every test reads a running session. A second profile in m_costHome holds an
 * older Dial-up row and a session recorded and closed today; only the cost tests read it,
 * rewriting its settings for each data row.
 */
#include "HeadlessProgram.h"
#include "SimulatedNetwork.h"
#include "TempProfile.h"
#include "accounts/PhoneTariffs.h"
#include "base/SystemClock.h"
#include "cli/UsageReader.h"
#include "session/Monitor.h"
#include "session/SessionMirror.h"
#include "storage/SettingsStore.h"
#include "storage/usagelog/UsageLog.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

using namespace taviro;
using namespace Qt::StringLiterals;

namespace {

// The log stores sizes in megabytes while the command line reports bytes; 1 MB here is 1048576
// bytes.
constexpr qint64 Megabyte = 1048576;
const QString Home = QStringLiteral("Home ISP");
const QString Mobile = QStringLiteral("Bob's Mobile");
const QString DialUp = QStringLiteral("Dial-up");
// Every open of a log file in this test passes this same key.
const QString Key = QStringLiteral("Rb8Vq-Ge");

// Fields in the order used: date, start time, hours, megabytes, end time, account, user. This row
// is 2 hours with 10 MB; the next is half an hour with 1.5 MB.
const SessionRow January2{QDate(2026, 1, 2),      QTime(8, 0, 0), 2.0, 10.0, QTime(10, 0, 0), Home,
                          QStringLiteral("World")};
const SessionRow January3{QDate(2026, 1, 3),      QTime(9, 0, 0), 0.5, 1.5, QTime(9, 30, 0), Mobile,
                          QStringLiteral("Alice")};

struct Run
{
    int exitStatus = -1;
    QByteArray output;
    QString errors;

    // A parse failure only logs a warning and returns an empty object, so the checks that follow
    // fail on missing values and not here.
    QJsonObject json() const
    {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(output, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject()) {
            qWarning() << "not a JSON object:" << error.errorString() << output;
        }
        return document.object();
    }
    // Records end in CRLF; splitting on it while skipping empty parts drops the last terminator,
    // and each record is then split on commas.
    QList<QStringList> csv() const
    {
        QList<QStringList> rows;
        for (const QString& line :
             QString::fromUtf8(output).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            rows.append(line.split(u','));
        }
        return rows;
    }
};

// In the profile folder `home`, or in the test's own.
Run runTaviro(const QStringList& arguments, const QString& home = {})
{
    QProcess process;
    // Without home, the child inherits this process's environment unchanged.
    if (!home.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TAVIRO_HOME"), home);
        process.setProcessEnvironment(environment);
    }
    process.start(QStringLiteral(TAVIRO_BINARY), arguments);
    Run run;
    if (!process.waitForFinished(60'000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // A crash counts as -1, like a timeout, so it never matches an expected status.
    run.exitStatus = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = process.readAllStandardOutput();
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

// Every command against a log the recorder writes, in each format, while the recorder runs: a
// session of Home ISP with 3 MB so far, and two older rows.
class TestCommandLine : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempProfile> m_folder;
    std::unique_ptr<SimulatedNetwork> m_network;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<HeadlessProgram> m_recorder;
    // A profile of its own for the costs: an older row, and a session of Dial-up today that the
    // recorder recorded and closed.
    QTemporaryDir m_costHome;
    std::unique_ptr<SettingsStore> m_costSettings;
    // Today's row from the cost profile, read back after its session closed; its hours drive every
    // per-hour expectation.
    SessionRow m_recorded;

    // The session the recorder mirrors into the settings while it runs; empty before the first
    // mirror and after the session is closed.
    std::optional<SessionRow> mirrored() const { return SessionMirror(*m_settings).interruptedSession(); }

private slots:
    void initTestCase()
    {
        m_folder = std::make_unique<TempProfile>();
        m_network = std::make_unique<SimulatedNetwork>(m_folder->filePath(QStringLiteral("simulation.json")),
                                                       QStringList{Home, Mobile});
        m_settings = std::make_unique<SettingsStore>(m_folder->filePath(QStringLiteral("settings.db")));
        {
            UsageLog log;
            log.open(m_folder->filePath(QStringLiteral("Taviro3.mdb")), Key);
            // The scope closes the log before the recorder opens the same file.
            log.addRows({January2, January3});
        }
        // A daily data limit of 1 MB for Home ISP, which the session passes.
        QVERIFY(m_settings->writeSetting(Home, QStringLiteral("1LimitData"), QStringLiteral("1")));
        // Home ISP is online with zero counters before the recorder starts, so the recorder sees
        // the session from its first tick.
        m_network->connect(Home, 0, 0);
        m_recorder = std::make_unique<HeadlessProgram>(QStringLiteral(TAVIRO_BINARY), m_folder->path(),
                                                       m_network->path());
        QVERIFY(m_recorder->start());
        // The session's data counts from the counters at its start.
        QTRY_VERIFY_WITH_TIMEOUT(mirrored().has_value(), 20'000);
        // The counters rise only after the mirror appears, so the 3 MB count as session data and
        // not as its starting values.
        m_network->setCounters(3 * Megabyte, 0);
        const QDeadlineTimer deadline(30'000);
        // Polls until the mirror shows at least 3 MB and 2 seconds (hours times 3600); on timeout
        // the recorder's output becomes the failure message.
        while (!deadline.hasExpired()) {
            const std::optional<SessionRow> row = mirrored();
            if (row && row->TotalSessionData.value_or(0) >= 3.0 &&
                row->TotalSessionTime.value_or(0) * 3600 >= 2) {
                break;
            }
            QTest::qWait(100);
        }
        QVERIFY2(!deadline.hasExpired(), qPrintable(m_recorder->output()));
        // The cost profile is recorded only after the main session is running.
        recordCostProfile();
    }

    void cleanupTestCase()
    {
        if (m_recorder) {
            // SIGTERM must lead to an ordinary exit with status 0.
            QCOMPARE(m_recorder->endWith(SIGTERM), 0);
        }
    }

    void statusInJson()
    {
        const Run run = runTaviro({QStringLiteral("status"), QStringLiteral("--json")});
        QCOMPARE(run.exitStatus, 0);
        const QJsonObject status = run.json();
        QCOMPARE(status.value(u"recording").toBool(), true);
        QCOMPARE(status.value(u"online").toBool(), true);
        QCOMPARE(status.value(u"account").toString(), Home);
        const QJsonObject session = status.value(u"session").toObject();
        // 3 MB is 3145728 bytes; the session is today's only use of Home ISP, so today shows the
        // same figure.
        QCOMPARE(session.value(u"bytes").toInteger(), 3 * Megabyte);
        QVERIFY(session.value(u"seconds").toInteger() >= 2);
        QCOMPARE(session.value(u"user").toString(), QStringLiteral("World"));
        QVERIFY(QDateTime::fromString(session.value(u"start").toString(), Qt::ISODate).isValid());
        const QJsonObject today = status.value(u"today").toObject();
        QCOMPARE(today.value(u"from").toString(), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(today.value(u"bytes").toInteger(), 3 * Megabyte);
        QCOMPARE(today.value(u"limit").toObject().value(u"bytes").toInteger(), Megabyte);
        // The 1 MB limit minus 3 MB used leaves -2 MB: remaining goes below zero once a limit is
        // passed.
        QCOMPARE(today.value(u"remaining").toObject().value(u"bytes").toInteger(), -2 * Megabyte);
        // Only a data limit is set, so the time limit is null.
        QVERIFY(today.value(u"limit").toObject().value(u"seconds").isNull());
        const QJsonObject total = status.value(u"total").toObject();
        // All time for Home ISP is 10 + 3 MB, and at least 7200 + 2 seconds; the Mobile row is not
        // included.
        QCOMPARE(total.value(u"bytes").toInteger(), 13 * Megabyte);
        QVERIFY(total.value(u"seconds").toInteger() >= 7202);
        // All time has no start date, so from is null.
        QVERIFY(total.value(u"from").isNull());
        QVERIFY(QDate::fromString(status.value(u"month").toObject().value(u"from").toString(), Qt::ISODate)
                    .isValid());
        // No billing is set: the provider charges nothing, and there is no phone tariff.
        QCOMPARE(status.value(u"cost").toDouble(-1), 0.0);
        QCOMPARE(status.value(u"costs").toObject().value(u"phone").toDouble(-1), 0.0);
    }

    void statusForPeopleAndInCsv()
    {
        const Run table = runTaviro({QStringLiteral("status")});
        QCOMPARE(table.exitStatus, 0);
        QVERIFY2(table.output.contains("Online with Home ISP"), table.output);
        QVERIFY2(table.output.contains("3.00 MB"), table.output);

        const Run csv = runTaviro({QStringLiteral("status"), QStringLiteral("--csv")});
        QCOMPARE(csv.exitStatus, 0);
        const QList<QStringList> rows = csv.csv();
        QCOMPARE(rows.size(), 5); // the header, the session, today, the month, all time
        QCOMPARE(rows[0].mid(0, 6), (QStringList{u"recording"_s, u"online"_s, u"session_start"_s, u"user"_s,
                                                 u"account"_s, u"period"_s}));
        QCOMPARE(rows[1][1], QStringLiteral("true"));
        QCOMPARE(rows[1][5], QStringLiteral("session"));
        // Column 9 holds the bytes in each row; row 1 is the session and row 4 the total.
        QCOMPARE(rows[1][9], QString::number(3 * Megabyte));
        QCOMPARE(rows[4][5], QStringLiteral("total"));
        QCOMPARE(rows[4][9], QString::number(13 * Megabyte));
    }

    void logInEachFormat_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("dates");
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        // Rows come oldest first; today's date is the running session.
        QTest::newRow("all") << QStringList{} << QStringList{u"2026-01-02"_s, u"2026-01-03"_s, today};
        QTest::newRow("January") << QStringList{u"--from"_s, u"2026-01-01"_s, u"--to"_s, u"2026-01-31"_s}
                                 << QStringList{u"2026-01-02"_s, u"2026-01-03"_s};
        QTest::newRow("from a day on")
            << QStringList{u"--from"_s, u"2026-01-03"_s} << QStringList{u"2026-01-03"_s, today};
        // Account and user filters ignore case.
        QTest::newRow("account in any case")
            << QStringList{u"--account"_s, u"home isp"_s} << QStringList{u"2026-01-02"_s, today};
        QTest::newRow("user") << QStringList{u"--user"_s, u"ALICE"_s} << QStringList{u"2026-01-03"_s};
    }

    void logInEachFormat()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, dates);
        // The same filter is run in JSON, CSV and table form, and each form must give the same
        // rows.
        const Run json = runTaviro(QStringList{u"log"_s, u"--json"_s} + arguments);
        QCOMPARE(json.exitStatus, 0);
        const QJsonArray sessions = json.json().value(u"sessions").toArray();
        QStringList jsonDates;
        for (const QJsonValue& session : sessions) {
            jsonDates.append(session.toObject().value(u"date").toString());
        }
        QCOMPARE(jsonDates, dates);
        // The running row ends at its last second so far.
        const QJsonObject last = sessions.last().toObject();
        if (last.value(u"date").toString() == QDate::currentDate().toString(Qt::ISODate)) {
            QVERIFY2(QDateTime::fromString(last.value(u"end").toString(), Qt::ISODate) >=
                         QDateTime::fromString(last.value(u"start").toString(), Qt::ISODate),
                     json.output.constData());
        }
        // Only when the January 2 row is included are its exact figures checked: 2 hours is 7200
        // seconds and 10 MB is 10485760 bytes.
        if (dates.first() == u"2026-01-02") {
            const QJsonObject first = sessions.first().toObject();
            QCOMPARE(first.value(u"start").toString(), u"2026-01-02T08:00:00"_s);
            QCOMPARE(first.value(u"end").toString(), u"2026-01-02T10:00:00"_s);
            QCOMPARE(first.value(u"seconds").toInteger(), 7200);
            QCOMPARE(first.value(u"bytes").toInteger(), 10 * Megabyte);
            QCOMPARE(first.value(u"account").toString(), Home);
        }

        const Run csv = runTaviro(QStringList{u"log"_s, u"--csv"_s} + arguments);
        QCOMPARE(csv.exitStatus, 0);
        const QList<QStringList> rows = csv.csv();
        QCOMPARE(rows.first(), (QStringList{u"date"_s, u"start"_s, u"end"_s, u"seconds"_s, u"bytes"_s,
                                            u"account"_s, u"user"_s}));
        // One header row plus one per date.
        QCOMPARE(rows.size(), dates.size() + 1);
        for (qsizetype index = 0; index < dates.size(); ++index) {
            QCOMPARE(rows[index + 1][0], dates[index]);
        }

        const Run table = runTaviro(QStringList{u"log"_s} + arguments);
        QCOMPARE(table.exitStatus, 0);
        // The table prints one line per row plus one more.
        QCOMPARE(table.output.count('\n'), dates.size() + 1);
    }

    void totalsAndAccounts()
    {
        const Run totals = runTaviro({u"totals"_s, u"--json"_s});
        QCOMPARE(totals.exitStatus, 0);
        const QJsonArray accounts = totals.json().value(u"accounts").toArray();
        // Two accounts, the Mobile one first. Its single row gives 1800 seconds and 1.5 MB in all
        // time and nothing today; Home ISP totals 13 MB.
        QCOMPARE(accounts.size(), 2);
        const QJsonObject mobile = accounts.at(0).toObject();
        QCOMPARE(mobile.value(u"account").toString(), Mobile);
        QCOMPARE(mobile.value(u"total").toObject().value(u"seconds").toInteger(), 1800);
        QCOMPARE(mobile.value(u"total").toObject().value(u"bytes").toInteger(), qint64(1.5 * Megabyte));
        QCOMPARE(mobile.value(u"today").toObject().value(u"bytes").toInteger(), 0);
        QCOMPARE(accounts.at(1).toObject().value(u"total").toObject().value(u"bytes").toInteger(),
                 13 * Megabyte);

        // The account name matches in any case. The CSV holds a header and three periods for that
        // account, and the fourth row is the total.
        const Run one = runTaviro({u"totals"_s, u"--csv"_s, u"--account"_s, u"BOB'S MOBILE"_s});
        QCOMPARE(one.exitStatus, 0);
        const QList<QStringList> rows = one.csv();
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[3].mid(0, 10), (QStringList{Mobile, u"total"_s, QString(), QString(), u"1800"_s,
                                                  QString::number(qint64(1.5 * Megabyte)), QString(),
                                                  QString(), QString(), QString()}));
        QVERIFY(runTaviro({u"totals"_s}).output.contains("Bob's Mobile"));

        const Run listed = runTaviro({u"accounts"_s, u"--json"_s});
        QCOMPARE(listed.exitStatus, 0);
        const QJsonArray names = listed.json().value(u"accounts").toArray();
        QCOMPARE(names.size(), 2);
        QCOMPARE(names.at(1).toObject().value(u"account").toString(), Home);
        // Home ISP has two sessions, January 2 and today, so its first date is 2026-01-02.
        QCOMPARE(names.at(1).toObject().value(u"sessions").toInteger(), 2);
        QCOMPARE(names.at(1).toObject().value(u"first").toString(), u"2026-01-02"_s);
        const Run csv = runTaviro({u"accounts"_s, u"--csv"_s});
        // The Mobile account's CSV row: one session, first and last on 2026-01-03.
        QCOMPARE(csv.csv().value(1).mid(0, 5),
                 (QStringList{Mobile, u"1"_s, u"2026-01-03"_s, u"2026-01-03"_s, u"0"_s}));
        QVERIFY(runTaviro({u"accounts"_s}).output.contains("Home ISP"));
    }

    void alertsByExitStatus_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitStatus");
        // Today's use is 3 MB and a few seconds: 500 MB and 2 h are not passed, 2 MB is.
        QTest::newRow("within 500 MB a day") << QStringList{u"alert"_s, u"--daily-data"_s, u"500MB"_s} << 0;
        QTest::newRow("past 2 MB a day") << QStringList{u"alert"_s, u"--daily-data"_s, u"2MB"_s} << 1;
        QTest::newRow("within 2 h a day") << QStringList{u"alert"_s, u"--daily-time"_s, u"2h"_s} << 0;
        // The session has run longer than 1 s; the 1 GB monthly limit is not passed, but one
        // passed check is enough for status 1.
        QTest::newRow("past 1 s of session")
            << QStringList{u"alert"_s, u"--session-time"_s, u"1s"_s, u"--monthly-data"_s, u"1GB"_s} << 1;
        // The Mobile account's 1.5 MB in all time passes 1 MB.
        QTest::newRow("past 1 MB in all time, other account")
            << QStringList{u"alert"_s, u"--account"_s, Mobile, u"--total-data"_s, u"1MB"_s} << 1;
        // With no limits given, the account's own daily limit of 1 MB applies, and the 3 MB pass
        // it.
        QTest::newRow("the account's own limit") << QStringList{u"alert"_s} << 1;
        QTest::newRow("status --alert") << QStringList{u"status"_s, u"--alert"_s} << 1;
        // The Mobile account has no limits of its own, so status --alert exits with 0 for it.
        QTest::newRow("status --alert, no limits")
            << QStringList{u"status"_s, u"--alert"_s, u"--account"_s, Mobile} << 0;
    }

    void alertsByExitStatus()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitStatus);
        const Run table = runTaviro(arguments);
        QCOMPARE(table.exitStatus, exitStatus);
        // status rows check only the exit status; alert rows also check that JSON and CSV agree
        // with it.
        if (arguments.first() != u"alert") {
            return;
        }
        const Run json = runTaviro(arguments + QStringList{u"--json"_s});
        QCOMPARE(json.exitStatus, exitStatus);
        const QJsonObject answer = json.json();
        // passed is true exactly when the exit status is 1.
        QCOMPARE(answer.value(u"passed").toBool(), exitStatus == 1);
        QVERIFY(!answer.value(u"checks").toArray().isEmpty());
        const Run csv = runTaviro(arguments + QStringList{u"--csv"_s});
        QCOMPARE(csv.exitStatus, exitStatus);
        // The last column of the CSV header is passed.
        QCOMPARE(csv.csv().first().last(), u"passed"_s);
    }

    void badInputSaysWhyWithStatus2_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("month 13") << QStringList{u"log"_s, u"--from"_s, u"2026-13-01"_s} << u"not a date"_s;
        QTest::newRow("not ISO") << QStringList{u"log"_s, u"--to"_s, u"12/01/2026"_s} << u"YYYY-MM-DD"_s;
        QTest::newRow("from after to")
            << QStringList{u"log"_s, u"--from"_s, u"2026-02-01"_s, u"--to"_s, u"2026-01-01"_s} << u"after"_s;
        QTest::newRow("unknown account, log")
            << QStringList{u"log"_s, u"--json"_s, u"--account"_s, u"Nobody"_s} << u"Nobody"_s;
        QTest::newRow("unknown account, status")
            << QStringList{u"status"_s, u"--account"_s, u"Nobody"_s} << u"no account"_s;
        QTest::newRow("malformed amount")
            << QStringList{u"alert"_s, u"--daily-data"_s, u"lots"_s} << u"amount of data"_s;
        QTest::newRow("malformed duration")
            << QStringList{u"alert"_s, u"--daily-time"_s, u"-2h"_s} << u"duration"_s;
        QTest::newRow("unknown user, log")
            << QStringList{u"log"_s, u"--user"_s, u"Nobody"_s} << u"no user named \"Nobody\""_s;
        QTest::newRow("unknown option") << QStringList{u"totals"_s, u"--yearly"_s} << u"yearly"_s;
        // Two formats are refused, and the second one is named.
        QTest::newRow("two formats") << QStringList{u"status"_s, u"--json"_s, u"--csv"_s} << u"--csv"_s;
    }

    void badInputSaysWhyWithStatus2()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const Run run = runTaviro(arguments);
        // Status 2 means bad input: nothing on standard output and the reason on standard error.
        QCOMPARE(run.exitStatus, 2);
        QVERIFY(run.output.isEmpty());
        QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
    }

    void versionNeedsNoDisplay()
    {
        // runTaviro without home passes this process's environment on, so the child starts with no
        // display; the variables stay unset for the tests that follow.
        qunsetenv("DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
        const Run run = runTaviro({u"--version"_s});
        QCOMPARE(run.exitStatus, 0);
        QVERIFY(run.output.startsWith("taviro "));
    }

    // Reads back to back for several seconds while the recorder writes its row every second: no
    // read fails, no write of the recorder fails, and the row keeps up with the running session.
    void readsWhileTheRecorderWrites()
    {
        // Six seconds of back-to-back reads, spanning several of the recorder's once-a-second
        // writes.
        const QDeadlineTimer readingTime(6'000);
        qint64 lastSeconds = -1;
        int reads = 0;
        while (!readingTime.hasExpired()) {
            const Run run = runTaviro({u"status"_s, u"--json"_s});
            QCOMPARE(run.exitStatus, 0);
            QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors));
            // A missing value reads as -1, which fails the next check once an earlier read has
            // seen any seconds.
            const qint64 seconds = run.json().value(u"session").toObject().value(u"seconds").toInteger(-1);
            // The session's seconds never go backwards between reads.
            QVERIFY(seconds >= lastSeconds);
            lastSeconds = seconds;
            const Run log = runTaviro({u"log"_s, u"--csv"_s});
            QCOMPARE(log.exitStatus, 0);
            ++reads;
        }
        // At least two rounds of reads in the six seconds.
        QVERIFY(reads >= 2);
        const QString output = m_recorder->output();
        // The recorder must report no failed tick and nothing about a locked file.
        QVERIFY2(!output.contains(Monitor::tickErrorMessage()), qPrintable(output));
        QVERIFY2(!output.contains(u"locked"_s, Qt::CaseInsensitive), qPrintable(output));
        // The row the command line reads keeps up with the mirror of the running session: the
        // log holds the running row's figures once a minute, the reader adds those of this second.
        const auto rowKeepsUp = [&] {
            // The key comes from a mirror read before the log and the comparison from one read
            // after it, so the row is compared against the newer mirror. Both are read again on
            // every retry.
            const std::optional<SessionRow> mirror0 = mirrored();
            std::optional<SessionRow> row;
            if (mirror0) {
                for (const SessionRow& read :
                     UsageReader(m_folder->path(), SystemClock()).rows(LogFilter{})) {
                    if (read.key() == mirror0->key()) {
                        row = read;
                    }
                }
            }
            const std::optional<SessionRow> mirror = mirrored();
            // The row must hold exactly 3 MB, at least the seconds last seen by status, and be
            // within about a second of the mirror. Hours are turned into seconds with 3600, with
            // 0.01 s of slack.
            return row && mirror && row->TotalSessionTime && row->TotalSessionData == 3.0 &&
                   *row->TotalSessionTime * 3600 >= double(lastSeconds) - 0.01 &&
                   qAbs(*row->TotalSessionTime - *mirror->TotalSessionTime) * 3600 <= 1.01;
        };
        // Retried for up to ten seconds, so the reader has time to catch up with a write.
        QTRY_VERIFY_WITH_TIMEOUT(rowKeepsUp(), 10'000);
    }

    // Each billing method and the phone tariff on the recorded log: the costs of `status`,
    // `totals` and `accounts` are what the account's settings make of its rows. The older row is
    // a Saturday's from 09:00 to 09:30 (half an hour, 1.5 MB); the recorded one today lasts h
    // hours with 5 MB. Expected: fixed + perHour * h for the account and for the phone.
    void costsOfEachBillingMethod_data()
    {
        // Setting names and values in pairs, written to the Dial-up account.
        QTest::addColumn<QStringList>("settings"); // name, value, ...
        QTest::addColumn<bool>("wholeBillingPeriod");
        QTest::addColumn<double>("accountFixed");
        QTest::addColumn<double>("accountPerHour");
        QTest::addColumn<double>("phoneFixed");
        QTest::addColumn<double>("phonePerHour");
        // 36 an hour over nothing included, on today's time alone.
        QTest::newRow("time, by the day")
            << QStringList{u"BillingType"_s, u"0"_s,    u"Period"_s, u"0"_s,      u"Amount"_s,
                           u"0"_s,           u"Cost"_s, u"2"_s,      u"Excess"_s, u"36"_s}
            << false << 2.0 << 36.0 << 0.0 << 0.0;
        // The one included hour at 5 covers the older half hour and today's few seconds, so only
        // the 5 is charged.
        QTest::newRow("time, block hours, within the hour included")
            << QStringList{u"BillingType"_s, u"0"_s,    u"Period"_s, u"2"_s,      u"Amount"_s,
                           u"1"_s,           u"Cost"_s, u"5"_s,      u"Excess"_s, u"100"_s}
            << true << 5.0 << 0.0 << 0.0 << 0.0;
        // 5 + 100 * (0.5 + h - 0.25)
        QTest::newRow("time, block hours, past the quarter hour included")
            << QStringList{u"BillingType"_s, u"0"_s,    u"Period"_s, u"2"_s,      u"Amount"_s,
                           u"0.25"_s,        u"Cost"_s, u"5"_s,      u"Excess"_s, u"100"_s}
            << true << 30.0 << 100.0 << 0.0 << 0.0;
        // 10 + 1.5 * (5 - 2): the older row is in another month.
        QTest::newRow("data, by the month")
            << QStringList{u"BillingType"_s, u"1"_s,    u"Period"_s, u"1"_s,      u"Amount"_s,
                           u"2"_s,           u"Cost"_s, u"10"_s,     u"Excess"_s, u"1.5"_s}
            << false << 14.5 << 0.0 << 0.0 << 0.0;
        // 1.5 MB earlier plus 5 MB today stays within the 10 MB included, so only the 10 is
        // charged.
        QTest::newRow("data, block hours, within the 10 MB included")
            << QStringList{u"BillingType"_s, u"1"_s,    u"Period"_s, u"2"_s,      u"Amount"_s,
                           u"10"_s,          u"Cost"_s, u"10"_s,     u"Excess"_s, u"1.5"_s}
            << true << 10.0 << 0.0 << 0.0 << 0.0;
        // Weekends peak from 09:00 to 09:10 at 12 an hour, off-peak 6; weekdays have no peak:
        // 600 s * 12 + 1200 s * 6 is 4, and today's time is off-peak at 6 an hour.
        QTest::newRow("peak by time, block hours")
            << QStringList{u"BillingType"_s, u"2"_s,         u"Period"_s,    u"2"_s,         u"0PeakTime"_s,
                           u"18:00:00"_s,    u"1PeakTime"_s, u"08:00:00"_s,  u"2PeakTime"_s, u"09:00:00"_s,
                           u"3PeakTime"_s,   u"09:10:00"_s,  u"0PeakRate"_s, u"99"_s,        u"1PeakRate"_s,
                           u"6"_s,           u"2PeakRate"_s, u"12"_s,        u"3PeakRate"_s, u"6"_s}
            << true << 4.0 << 6.0 << 0.0 << 0.0;
        // Two calls at 0.25 each and 0.10 a minute (6 an hour) over 0.5 + h hours.
        QTest::newRow("phone tariff, block hours")
            << QStringList{u"BillingType"_s, u"0"_s, u"Period"_s, u"2"_s, u"MyTariffName"_s, u"Local calls"_s}
            << true << 0.0 << 0.0 << 3.5 << 6.0;
    }

    void costsOfEachBillingMethod()
    {
        QFETCH(QStringList, settings);
        QFETCH(bool, wholeBillingPeriod);
        QFETCH(double, accountFixed);
        QFETCH(double, accountPerHour);
        QFETCH(double, phoneFixed);
        QFETCH(double, phonePerHour);
        const QDate today = QDate::currentDate();
        // On weekends, from 08:59 to 09:11, today's session could fall inside the 09:00 to 09:10
        // peak window and change the expected off-peak rate.
        if (today.dayOfWeek() >= 6 && QTime::currentTime() < QTime(9, 11) &&
            QTime::currentTime() > QTime(8, 59)) {
            QSKIP("today's session may fall into the weekend's peak window of the peak row");
        }
        // Defaults are written first and the row's pairs over them, so settings from an earlier
        // data row never carry into the next.
        const QStringList defaults{u"BillingType"_s, u"0"_s, u"Period"_s,       u"1"_s,
                                   u"Amount"_s,      u"0"_s, u"Cost"_s,         u"0"_s,
                                   u"Excess"_s,      u"0"_s, u"MyTariffName"_s, u"(none)"_s};
        for (const QStringList& values : {defaults, settings}) {
            // Steps through the pairs; a trailing name without a value is ignored.
            for (qsizetype index = 0; index + 1 < values.size(); index += 2) {
                QVERIFY(m_costSettings->writeSetting(DialUp, values[index], values[index + 1]));
            }
        }
        // h, the hours of today's recorded Dial-up session.
        const double hours = *m_recorded.TotalSessionTime;
        const double account = accountFixed + accountPerHour * hours;
        const double phone = phoneFixed + phonePerHour * hours;
        const auto checkCosts = [&](const QJsonObject& figures) {
            // Whole seconds are charged where the time is split by windows; within a hundredth.
            QVERIFY2(qAbs(figures.value(u"cost").toDouble() - (account + phone)) < 0.01,
                     QJsonDocument(figures).toJson().constData());
            const QJsonObject costs = figures.value(u"costs").toObject();
            QVERIFY(qAbs(costs.value(u"account").toDouble() - account) < 0.01);
            QVERIFY(qAbs(costs.value(u"phone").toDouble() - phone) < 0.01);
            QVERIFY(qAbs(costs.value(u"total").toDouble() - (account + phone)) < 0.01);
            // from is null when the whole billing period is charged, as in the rows with Period 2;
            // otherwise the period given must contain today.
            QCOMPARE(costs.value(u"from").isNull(), wholeBillingPeriod);
            if (!wholeBillingPeriod) {
                QVERIFY(QDate::fromString(costs.value(u"from").toString(), Qt::ISODate) <= today);
                QVERIFY(QDate::fromString(costs.value(u"to").toString(), Qt::ISODate) >= today);
            }
        };

        const Run status = runTaviro({u"status"_s, u"--json"_s, u"--account"_s, DialUp}, m_costHome.path());
        QCOMPARE(status.exitStatus, 0);
        // The cost profile's recorder has already ended, so status reports that it is not
        // recording.
        QCOMPARE(status.json().value(u"recording").toBool(), false);
        checkCosts(status.json());
        const Run totals = runTaviro({u"totals"_s, u"--json"_s}, m_costHome.path());
        QCOMPARE(totals.exitStatus, 0);
        // Dial-up is the only account in the cost profile, so it is the first entry of totals and
        // of accounts.
        checkCosts(totals.json().value(u"accounts").toArray().at(0).toObject());
        const Run accounts = runTaviro({u"accounts"_s, u"--json"_s}, m_costHome.path());
        QCOMPARE(accounts.exitStatus, 0);
        checkCosts(accounts.json().value(u"accounts").toArray().at(0).toObject());

        const Run csv = runTaviro({u"totals"_s, u"--csv"_s}, m_costHome.path());
        const QList<QStringList> rows = csv.csv();
        QCOMPARE(rows.size(), 4);
        // Columns from 10 on hold the costs; row 3 is the total period, and its cost must match as
        // well.
        QCOMPARE(rows[0].mid(10),
                 (QStringList{u"cost"_s, u"account_cost"_s, u"phone_cost"_s, u"cost_from"_s, u"cost_to"_s}));
        QVERIFY(qAbs(rows[3][10].toDouble() - (account + phone)) < 0.01);
        const Run table = runTaviro({u"status"_s, u"--account"_s, DialUp}, m_costHome.path());
        QVERIFY2(table.output.contains("Cost ("), table.output);
    }

private:
    void recordCostProfile()
    {
        QVERIFY(m_costHome.isValid());
        // A simulated network of its own, with only the Dial-up account, in the cost profile's
        // folder.
        SimulatedNetwork network(m_costHome.filePath(u"simulation.json"_s), {DialUp});
        {
            UsageLog log;
            log.open(m_costHome.filePath(u"Taviro3.mdb"_s), Key);
            log.addRows({SessionRow{QDate(2026, 1, 3), QTime(9, 0, 0), 0.5, 1.5, QTime(9, 30, 0), DialUp,
                                    u"World"_s}});
        }
        m_costSettings = std::make_unique<SettingsStore>(m_costHome.filePath(u"settings.db"_s));
        PhoneTariff tariff;
        tariff.name = u"Local calls"_s;
        tariff.flagfall = 0.25;
        // No peak on any day: the window finishes before it starts.
        tariff.windows = {PeakWindow{18 * 3600, 8 * 3600}, PeakWindow{18 * 3600, 8 * 3600}};
        // 0.1 a minute, which is 6 an hour, in every window.
        tariff.ratesPerMinute = {0.1, 0.1, 0.1, 0.1};
        PhoneTariffs(*m_costSettings).add(tariff);

        // The same steps as initTestCase: go online, wait for the mirror, then raise the counters
        // to 5 MB.
        network.connect(DialUp, 0, 0);
        HeadlessProgram recorder(QStringLiteral(TAVIRO_BINARY), m_costHome.path(), network.path());
        QVERIFY(recorder.start());
        SessionMirror mirror(*m_costSettings);
        QTRY_VERIFY_WITH_TIMEOUT(mirror.interruptedSession().has_value(), 20'000);
        network.setCounters(5 * Megabyte, 0);
        // Waits for 5 MB and at least 2 seconds so that h is positive.
        QTRY_VERIFY_WITH_TIMEOUT(mirror.interruptedSession().value_or(SessionRow{}).TotalSessionData == 5.0 &&
                                     mirror.interruptedSession()->TotalSessionTime.value_or(0) * 3600 >= 2,
                                 30'000);
        network.disconnect();
        // A cleared mark shows that the recorder closed the session row before it is stopped.
        QTRY_VERIFY_WITH_TIMEOUT(!mirror.isMarked(), 20'000);
        QCOMPARE(recorder.endWith(SIGTERM), 0);

        UsageLog log;
        log.openReadOnly(m_costHome.filePath(u"Taviro3.mdb"_s), Key);
        LogFilter filter;
        // Only rows from today on, which leaves out the January row.
        filter.from = QDate::currentDate();
        const QList<SessionRow> rows = log.rows(filter);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].TotalSessionData.value_or(0), 5.0);
        m_recorded = rows[0];
        // A positive duration, since h scales every per-hour expectation of the cost rows.
        QVERIFY(m_recorded.TotalSessionTime.value_or(0) > 0);
    }

    std::optional<SessionRow> readRow(const std::optional<SessionRow>& mirror) const
    {
        if (!mirror) {
            return std::nullopt;
        }
        UsageLog log;
        log.openReadOnly(m_folder->filePath(QStringLiteral("Taviro3.mdb")), Key);
        return log.row(mirror->key());
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
