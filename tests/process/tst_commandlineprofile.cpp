/*
 * Drives the built taviro binary as a separate process against a throwaway profile and checks what
 * its command line prints and returns. Each test first fills the usage log directly through
 * UsageLog, or lets a HeadlessProgram record over a SimulatedNetwork. It then calls runTaviro with
 * a subcommand such as log, totals, alert, status or accounts. runTaviro points the child at the
 * profile through TAVIRO_HOME, and totalOf picks one account's totals out of the JSON that totals
 * --json prints. Each UsageLog lives in its own block, so it is destroyed before the command line
 * reads the file.
 */
#include "HeadlessProgram.h"
#include "SimulatedNetwork.h"
#include "TempProfile.h"
#include "session/SessionMirror.h"
#include "storage/SettingsStore.h"
#include "storage/SqliteConnection.h"
#include "storage/usagelog/UsageLog.h"
#include "storage/usagelog/UsageLogConnection.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <limits>

using namespace taviro;
using namespace Qt::StringLiterals;

namespace {

// A megabyte of 2^20 bytes, so the 3.0 MB of a row reads back as 3145728 bytes.
constexpr qint64 Megabyte = 1048576;
const QString Key = QStringLiteral("Rb8Vq-Ge");
const QString Smith = QStringLiteral("Smith, J");
const QString Home = QStringLiteral("Home ISP");

struct Run
{
    int exitStatus = -1;
    QString output;
};

// Waits up to 60 seconds. exitStatus stays -1 and output stays empty when the child does not
// finish in time or ends by a crash, so a comparison against 0 then fails instead of reading a
// partial result.
Run runTaviro(const QString& home, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TAVIRO_HOME"), home);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TAVIRO_BINARY), arguments);
    Run run;
    if (process.waitForFinished(60'000) && process.exitStatus() == QProcess::NormalExit) {
        run.exitStatus = process.exitCode();
        run.output = QString::fromUtf8(process.readAllStandardOutput());
    }
    return run;
}

// Reads output of the form {accounts: [{account, total}]} and returns the total of the first entry
// whose account matches. It returns an empty object when no entry matches or the output is not
// JSON, so a figure read from it is then 0.
QJsonObject totalOf(const Run& totals, const QString& account)
{
    const QJsonArray accounts =
        QJsonDocument::fromJson(totals.output.toUtf8()).object().value(u"accounts"_s).toArray();
    for (const QJsonValue& entry : accounts) {
        if (entry.toObject().value(u"account"_s).toString() == account) {
            return entry.toObject().value(u"total"_s).toObject();
        }
    }
    return {};
}

} // namespace

// A real profile read through the command line, as a script reads it.
class TestCommandLineProfile : public QObject
{
    Q_OBJECT

private slots:
    // Figures a count cannot hold stop at its largest value instead of turning negative, and
    // totals another program made wrong are summed again from the rows at the program's start.
    void absurdFiguresAndWrongTotals()
    {
        TempProfile profile;
        const QString logPath = profile.filePath(QStringLiteral("Taviro3.mdb"));
        {
            UsageLog log;
            log.open(logPath, Key);
            // Smith's rows add up to 0.5 + 2.0 = 2.5 hours and 3 + 5 = 8 MB, the figures expected
            // once totals are summed again. The third row's 1e300 MB is far past what a qint64
            // count of bytes can hold.
            log.addRows(
                {{QDate(2026, 1, 2), QTime(8, 0), 0.5, 3.0, QTime(8, 30), Smith, u"World"_s},
                 {QDate(2026, 1, 3), QTime(9, 0), 2.0, 5.0, QTime(11, 0), Smith, u"World"_s},
                 {QDate(2026, 1, 4), QTime(9, 0), 1.0, 1e300, QTime(10, 0), u"Absurd"_s, u"World"_s}});
        }
        const Run absurd = runTaviro(profile.path(), {u"log"_s, u"--csv"_s, u"--account"_s, u"Absurd"_s});
        QCOMPARE(absurd.exitStatus, 0);
        // The one-hour row shows 3600 seconds, and its 1e300 MB shows as the largest qint64 rather
        // than a wrapped negative value.
        QVERIFY2(absurd.output.contains(u",3600,%1,Absurd,"_s.arg(std::numeric_limits<qint64>::max())),
                 qPrintable(absurd.output));

        // The recorder ends a run with the log closed whole; another program then changes it.
        SimulatedNetwork network(profile.filePath(QStringLiteral("simulation.json")), {Home});
        network.connect(Home);
        SettingsStore settings(profile.filePath(QStringLiteral("settings.db")));
        // Waiting until the mirror holds an interrupted session makes sure the recorder was
        // recording before SIGTERM ends it; exit code 0 shows it ended on the signal cleanly.
        const auto recordAWhile = [&] {
            HeadlessProgram recorder(QStringLiteral(TAVIRO_BINARY), profile.path(), network.path());
            QVERIFY(recorder.start());
            QTRY_VERIFY_WITH_TIMEOUT(SessionMirror(settings).interruptedSession().has_value(), 20'000);
            QCOMPARE(recorder.endWith(SIGTERM), 0);
        };
        recordAWhile();
        {
            const auto other = UsageLogConnection::Open(logPath, Key);
            // Through a connection of its own, this puts an impossible Hours and a negative
            // Megabytes into Smith's stored total and leaves the rows as they were.
            QVERIFY(other->exec(
                u"UPDATE TimeLogAccountTotals SET Hours = 1e300, Megabytes = -7 WHERE ISPName = 'Smith, J'"_s));
        }
        // The largest count, not a negative one (JSON numbers are doubles).
        QCOMPARE(totalOf(runTaviro(profile.path(), {u"totals"_s, u"--json"_s}), Smith)
                     .value(u"seconds"_s)
                     .toDouble(),
                 double(std::numeric_limits<qint64>::max()));

        // The next start sums Smith's rows again: 2.5 hours is 9000 seconds and 8 MB is 8388608
        // bytes. The recorded sessions are on Home, so they do not change Smith's figures.
        recordAWhile();
        const QJsonObject total = totalOf(runTaviro(profile.path(), {u"totals"_s, u"--json"_s}), Smith);
        QCOMPARE(total.value(u"seconds"_s).toInteger(), 9000);
        QCOMPARE(total.value(u"bytes"_s).toInteger(), 8 * Megabyte);
    }

    // A name with a comma is one quoted field: the columns after it stay in place.
    void aCommaInANameKeepsTheColumns()
    {
        TempProfile profile;
        {
            UsageLog log;
            log.open(profile.filePath(QStringLiteral("Taviro3.mdb")), Key);
            // Both the account and the second name hold a comma, so each must come out as a quoted
            // CSV field.
            log.addRow({QDate(2026, 1, 2), QTime(8, 0), 0.5, 3.0, QTime(8, 30), Smith, u"Doe, Jane"_s});
        }
        const Run csv = runTaviro(profile.path(), {u"log"_s, u"--csv"_s});
        QCOMPARE(csv.exitStatus, 0);
        // CSV lines end in CRLF; the header and the one row make two lines.
        const QStringList lines = csv.output.split(u"\r\n"_s, Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(1), u"2026-01-02,2026-01-02T08:00:00,2026-01-02T08:30:00,1800,3145728,\"Smith, J\","
                              u"\"Doe, Jane\""_s);
    }

    // Reaching a limit counts as passing it.
    void aLimitReachedExactlyIsPassed_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<int>("exitStatus");
        // The row logs 3.0 MB today, which is 3145728 bytes, and exit status 1 means the limit was
        // passed. A limit of exactly that or one byte less gives 1; one byte more than the usage
        // gives 0.
        QTest::newRow("today's bytes exactly") << u"3MB"_s << 1;
        QTest::newRow("a byte more") << u"3145729"_s << 0;
        QTest::newRow("a byte less") << u"3145727"_s << 1;
    }

    void aLimitReachedExactlyIsPassed()
    {
        QFETCH(QString, limit);
        QFETCH(int, exitStatus);
        TempProfile profile;
        {
            UsageLog log;
            log.open(profile.filePath(QStringLiteral("Taviro3.mdb")), Key);
            // The current date makes the row count toward today's daily data.
            log.addRow({QDate::currentDate(), QTime(0, 0), 0.25, 3.0, QTime(0, 15), Smith, u"World"_s});
        }
        const Run alert =
            runTaviro(profile.path(), {u"alert"_s, u"--account"_s, Smith, u"--daily-data"_s, limit});
        QCOMPARE(alert.exitStatus, exitStatus);
    }

    // A recording recorder publishes the answers in a private file that follows the session, and
    // takes it away at its end.
    void aRecorderPublishesItsAnswers()
    {
        TempProfile profile;
        SimulatedNetwork network(profile.filePath(QStringLiteral("simulation.json")), {Home});
        network.connect(Home, 5 * Megabyte);
        HeadlessProgram recorder(QStringLiteral(TAVIRO_BINARY), profile.path(), network.path());
        QVERIFY(recorder.start());
        const QString published = profile.filePath(QStringLiteral("published-figures"));
        // Asks a separate command-line run for its status, and holds only when it reports online
        // on the Home account.
        const auto statusOnline = [&] {
            const QJsonObject status =
                QJsonDocument::fromJson(runTaviro(profile.path(), {u"status"_s, u"--json"_s}).output.toUtf8())
                    .object();
            return status.value(u"online"_s).toBool() && status.value(u"account"_s).toString() == Home;
        };
        // Polls for up to 30 seconds until the published file exists and status, read through it,
        // shows the recorder online on Home.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(published) && statusOnline(), 30'000);
        // Removing the owner's read and write bits must leave nothing, so no group, other or
        // execute permission is set.
        QCOMPARE(QFile::permissions(published) &
                     ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                 QFile::Permissions());
        // accounts --names prints one name per line, and Home is the only account this profile
        // knows.
        QCOMPARE(runTaviro(profile.path(), {u"accounts"_s, u"--names"_s}).output, Home + u'\n');
        QCOMPARE(recorder.endWith(SIGTERM), 0);
        // After the clean end on SIGTERM, the published file must be gone.
        QVERIFY(!QFile::exists(published));
    }
};

// Runs the slots under a QCoreApplication, since no widgets are used.
QTEST_GUILESS_MAIN(TestCommandLineProfile)
#include "tst_commandlineprofile.moc"
