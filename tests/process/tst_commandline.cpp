#include "HeadlessProgram.h"
#include "SimulatedNetwork.h"
#include "TempProfile.h"
#include "session/Monitor.h"
#include "session/SessionMirror.h"
#include "storage/SettingsStore.h"
#include "storage/usagelog/UsageLog.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <memory>

using namespace taviro;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 Megabyte = 1048576;
const QString Home = QStringLiteral("Home ISP");
const QString Mobile = QStringLiteral("Bob's Mobile");
const QString Key = QStringLiteral("Rb8Vq-Ge");

const SessionRow January2{QDate(2026, 1, 2),      QTime(8, 0, 0), 2.0, 10.0, QTime(10, 0, 0), Home,
                          QStringLiteral("World")};
const SessionRow January3{QDate(2026, 1, 3),      QTime(9, 0, 0), 0.5, 1.5, QTime(9, 30, 0), Mobile,
                          QStringLiteral("Alice")};

struct Run
{
    int exitStatus = -1;
    QByteArray output;
    QString errors;

    QJsonObject json() const
    {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(output, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject()) {
            qWarning() << "not a JSON object:" << error.errorString() << output;
        }
        return document.object();
    }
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

Run runTaviro(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(TAVIRO_BINARY), arguments);
    Run run;
    if (!process.waitForFinished(60'000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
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
            log.addRows({January2, January3});
        }
        // A daily data limit of 1 MB for Home ISP, which the session passes.
        QVERIFY(m_settings->writeSetting(Home, QStringLiteral("1LimitData"), QStringLiteral("1")));
        m_network->connect(Home, 0, 0);
        m_recorder = std::make_unique<HeadlessProgram>(QStringLiteral(TAVIRO_BINARY), m_folder->path(),
                                                       m_network->path());
        QVERIFY(m_recorder->start());
        // The session's data counts from the counters at its start.
        QTRY_VERIFY_WITH_TIMEOUT(mirrored().has_value(), 20'000);
        m_network->setCounters(3 * Megabyte, 0);
        const QDeadlineTimer deadline(30'000);
        while (!deadline.hasExpired()) {
            const std::optional<SessionRow> row = mirrored();
            if (row && row->TotalSessionData.value_or(0) >= 3.0 &&
                row->TotalSessionTime.value_or(0) * 3600 >= 2) {
                break;
            }
            QTest::qWait(100);
        }
        QVERIFY2(!deadline.hasExpired(), qPrintable(m_recorder->output()));
    }

    void cleanupTestCase()
    {
        if (m_recorder) {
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
        QCOMPARE(session.value(u"bytes").toInteger(), 3 * Megabyte);
        QVERIFY(session.value(u"seconds").toInteger() >= 2);
        QCOMPARE(session.value(u"user").toString(), QStringLiteral("World"));
        QVERIFY(QDateTime::fromString(session.value(u"start").toString(), Qt::ISODate).isValid());
        const QJsonObject today = status.value(u"today").toObject();
        QCOMPARE(today.value(u"from").toString(), QDate::currentDate().toString(Qt::ISODate));
        QCOMPARE(today.value(u"bytes").toInteger(), 3 * Megabyte);
        QCOMPARE(today.value(u"limit").toObject().value(u"bytes").toInteger(), Megabyte);
        QCOMPARE(today.value(u"remaining").toObject().value(u"bytes").toInteger(), -2 * Megabyte);
        QVERIFY(today.value(u"limit").toObject().value(u"seconds").isNull());
        const QJsonObject total = status.value(u"total").toObject();
        QCOMPARE(total.value(u"bytes").toInteger(), 13 * Megabyte);
        QVERIFY(total.value(u"seconds").toInteger() >= 7202);
        QVERIFY(total.value(u"from").isNull());
        QVERIFY(QDate::fromString(status.value(u"month").toObject().value(u"from").toString(), Qt::ISODate)
                    .isValid());
        QVERIFY(status.value(u"cost").isNull());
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
        QCOMPARE(rows[1][9], QString::number(3 * Megabyte));
        QCOMPARE(rows[4][5], QStringLiteral("total"));
        QCOMPARE(rows[4][9], QString::number(13 * Megabyte));
    }

    void logInEachFormat_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("dates");
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        QTest::newRow("all") << QStringList{} << QStringList{u"2026-01-02"_s, u"2026-01-03"_s, today};
        QTest::newRow("January") << QStringList{u"--from"_s, u"2026-01-01"_s, u"--to"_s, u"2026-01-31"_s}
                                 << QStringList{u"2026-01-02"_s, u"2026-01-03"_s};
        QTest::newRow("from a day on")
            << QStringList{u"--from"_s, u"2026-01-03"_s} << QStringList{u"2026-01-03"_s, today};
        QTest::newRow("account in any case")
            << QStringList{u"--account"_s, u"home isp"_s} << QStringList{u"2026-01-02"_s, today};
        QTest::newRow("user") << QStringList{u"--user"_s, u"ALICE"_s} << QStringList{u"2026-01-03"_s};
    }

    void logInEachFormat()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, dates);
        const Run json = runTaviro(QStringList{u"log"_s, u"--json"_s} + arguments);
        QCOMPARE(json.exitStatus, 0);
        const QJsonArray sessions = json.json().value(u"sessions").toArray();
        QStringList jsonDates;
        for (const QJsonValue& session : sessions) {
            jsonDates.append(session.toObject().value(u"date").toString());
        }
        QCOMPARE(jsonDates, dates);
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
        QCOMPARE(rows.size(), dates.size() + 1);
        for (qsizetype index = 0; index < dates.size(); ++index) {
            QCOMPARE(rows[index + 1][0], dates[index]);
        }

        const Run table = runTaviro(QStringList{u"log"_s} + arguments);
        QCOMPARE(table.exitStatus, 0);
        QCOMPARE(table.output.count('\n'), dates.size() + 1);
    }

    void totalsAndAccounts()
    {
        const Run totals = runTaviro({u"totals"_s, u"--json"_s});
        QCOMPARE(totals.exitStatus, 0);
        const QJsonArray accounts = totals.json().value(u"accounts").toArray();
        QCOMPARE(accounts.size(), 2);
        const QJsonObject mobile = accounts.at(0).toObject();
        QCOMPARE(mobile.value(u"account").toString(), Mobile);
        QCOMPARE(mobile.value(u"total").toObject().value(u"seconds").toInteger(), 1800);
        QCOMPARE(mobile.value(u"total").toObject().value(u"bytes").toInteger(), qint64(1.5 * Megabyte));
        QCOMPARE(mobile.value(u"today").toObject().value(u"bytes").toInteger(), 0);
        QCOMPARE(accounts.at(1).toObject().value(u"total").toObject().value(u"bytes").toInteger(),
                 13 * Megabyte);

        const Run one = runTaviro({u"totals"_s, u"--csv"_s, u"--account"_s, u"BOB'S MOBILE"_s});
        QCOMPARE(one.exitStatus, 0);
        const QList<QStringList> rows = one.csv();
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[3], (QStringList{Mobile, u"total"_s, QString(), QString(), u"1800"_s,
                                       QString::number(qint64(1.5 * Megabyte)), QString(), QString(),
                                       QString(), QString()}));
        QVERIFY(runTaviro({u"totals"_s}).output.contains("Bob's Mobile"));

        const Run listed = runTaviro({u"accounts"_s, u"--json"_s});
        QCOMPARE(listed.exitStatus, 0);
        const QJsonArray names = listed.json().value(u"accounts").toArray();
        QCOMPARE(names.size(), 2);
        QCOMPARE(names.at(1).toObject().value(u"account").toString(), Home);
        QCOMPARE(names.at(1).toObject().value(u"sessions").toInteger(), 2);
        QCOMPARE(names.at(1).toObject().value(u"first").toString(), u"2026-01-02"_s);
        const Run csv = runTaviro({u"accounts"_s, u"--csv"_s});
        QCOMPARE(csv.csv().value(1), (QStringList{Mobile, u"1"_s, u"2026-01-03"_s, u"2026-01-03"_s}));
        QVERIFY(runTaviro({u"accounts"_s}).output.contains("Home ISP"));
    }

    void alertsByExitStatus_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitStatus");
        QTest::newRow("within 500 MB a day") << QStringList{u"alert"_s, u"--daily-data"_s, u"500MB"_s} << 0;
        QTest::newRow("past 2 MB a day") << QStringList{u"alert"_s, u"--daily-data"_s, u"2MB"_s} << 1;
        QTest::newRow("within 2 h a day") << QStringList{u"alert"_s, u"--daily-time"_s, u"2h"_s} << 0;
        QTest::newRow("past 1 s of session")
            << QStringList{u"alert"_s, u"--session-time"_s, u"1s"_s, u"--monthly-data"_s, u"1GB"_s} << 1;
        QTest::newRow("past 1 MB in all time, other account")
            << QStringList{u"alert"_s, u"--account"_s, Mobile, u"--total-data"_s, u"1MB"_s} << 1;
        QTest::newRow("the account's own limit") << QStringList{u"alert"_s} << 1;
        QTest::newRow("status --alert") << QStringList{u"status"_s, u"--alert"_s} << 1;
        QTest::newRow("status --alert, no limits")
            << QStringList{u"status"_s, u"--alert"_s, u"--account"_s, Mobile} << 0;
    }

    void alertsByExitStatus()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitStatus);
        const Run table = runTaviro(arguments);
        QCOMPARE(table.exitStatus, exitStatus);
        if (arguments.first() != u"alert") {
            return;
        }
        const Run json = runTaviro(arguments + QStringList{u"--json"_s});
        QCOMPARE(json.exitStatus, exitStatus);
        const QJsonObject answer = json.json();
        QCOMPARE(answer.value(u"passed").toBool(), exitStatus == 1);
        QVERIFY(!answer.value(u"checks").toArray().isEmpty());
        const Run csv = runTaviro(arguments + QStringList{u"--csv"_s});
        QCOMPARE(csv.exitStatus, exitStatus);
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
        QTest::newRow("unknown option") << QStringList{u"totals"_s, u"--yearly"_s} << u"yearly"_s;
        QTest::newRow("two formats") << QStringList{u"status"_s, u"--json"_s, u"--csv"_s} << u"--csv"_s;
    }

    void badInputSaysWhyWithStatus2()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const Run run = runTaviro(arguments);
        QCOMPARE(run.exitStatus, 2);
        QVERIFY(run.output.isEmpty());
        QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
    }

    void versionNeedsNoDisplay()
    {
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
        const QDeadlineTimer readingTime(6'000);
        qint64 lastSeconds = -1;
        int reads = 0;
        while (!readingTime.hasExpired()) {
            const Run run = runTaviro({u"status"_s, u"--json"_s});
            QCOMPARE(run.exitStatus, 0);
            QVERIFY2(run.errors.isEmpty(), qPrintable(run.errors));
            const qint64 seconds = run.json().value(u"session").toObject().value(u"seconds").toInteger(-1);
            QVERIFY(seconds >= lastSeconds);
            lastSeconds = seconds;
            const Run log = runTaviro({u"log"_s, u"--csv"_s});
            QCOMPARE(log.exitStatus, 0);
            ++reads;
        }
        QVERIFY(reads >= 2);
        const QString output = m_recorder->output();
        QVERIFY2(!output.contains(Monitor::tickErrorMessage()), qPrintable(output));
        QVERIFY2(!output.contains(u"locked"_s, Qt::CaseInsensitive), qPrintable(output));
        // The row in the log keeps up with the mirror of the running session, which the recorder
        // writes just after it in the same tick: every second's write landed.
        const auto rowKeepsUp = [&] {
            const std::optional<SessionRow> row = readRow(mirrored());
            const std::optional<SessionRow> mirror = mirrored();
            return row && mirror && row->TotalSessionTime && row->TotalSessionData == 3.0 &&
                   *row->TotalSessionTime * 3600 >= double(lastSeconds) - 0.01 &&
                   qAbs(*row->TotalSessionTime - *mirror->TotalSessionTime) * 3600 <= 1.01;
        };
        QTRY_VERIFY_WITH_TIMEOUT(rowKeepsUp(), 10'000);
    }

private:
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
