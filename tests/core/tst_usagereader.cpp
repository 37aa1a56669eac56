/*
 * Checks the usage reader and the command-line runner built on it against a temporary profile that
 * holds a usage log, opened with a fixed key, and a settings store. initTestCase fills the shared
 * profile once with four rows and one account's month start and limits. Most tests then read that
 * profile with a clock pinned to 10:00 on 14 March 2026; tests that need other data build their
 * own TempProfile. Each writer is closed in its own scope before a reader or runner opens the
 * profile. Slots run in declaration order, so the mirror settings written by
 * aStaleMirrorIsNotOnline stay in the shared profile for the tests after it.
 */
#include "MockClock.h"
#include "TempProfile.h"
#include "cli/CliRunner.h"
#include "cli/MachineValues.h"
#include "cli/UsageReader.h"
#include "storage/SettingsStore.h"
#include "storage/settings/MirrorSettings.h"
#include "storage/usagelog/UsageLog.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace taviro;
using namespace Qt::StringLiterals;

namespace {

// Passed to every UsageLog::open here; the reader and runner are given only the profile path and
// the clock.
const QString Key = u"Rb8Vq-Ge"_s;
const QString Home = u"Home ISP"_s;

// SHA-256 of the whole file, so any changed byte changes the result, even when a rewrite keeps the
// same length.
QByteArray fileHash(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

// The figures of the command line from a real log and settings, with the clock pinned, and the
// promise that reading never changes a byte of the profile.
class TestUsageReader : public QObject
{
    Q_OBJECT

private:
    // Shared by every test that reads the rows written in initTestCase.
    TempProfile m_profile;
    // The date of this clock is the "today" of the shared figures, and 10:00 falls after Alice's
    // session on that day.
    MockClock m_clock{QDateTime(QDate(2026, 3, 14), QTime(10, 0, 0))};

    QString logPath() const { return m_profile.filePath(u"Taviro3.mdb"_s); }

private slots:
    // Two February rows, then on the clock's day a half-hour, 50 MB session by Alice and a 9:00
    // row with empty figures. The empty row counts as a row but adds no time or bytes. Data
    // figures are megabytes, which the tests expect as 1048576 bytes each.
    void initTestCase()
    {
        UsageLog log;
        log.open(logPath(), Key);
        log.addRows({
            {QDate(2026, 2, 9), QTime(8, 0, 0), 1.0, 100.0, QTime(9, 0, 0), Home, u"World"_s},
            {QDate(2026, 2, 10), QTime(8, 0, 0), 2.0, 200.0, QTime(10, 0, 0), Home, u"World"_s},
            {QDate(2026, 3, 14), QTime(8, 0, 0), 0.5, 50.0, QTime(8, 30, 0), Home, u"Alice"_s},
            {QDate(2026, 3, 14), QTime(9, 0, 0), std::nullopt, std::nullopt, std::nullopt, Home, u"World"_s},
        });
        SettingsStore settings(m_profile.filePath(u"settings.db"_s));
        // A month start of 10, with a 3-hour and a 1000 MB limit under these keys; figuresOf
        // reports the two limits as the month's limits.
        settings.writeSetting(Home, u"StartOfMonth"_s, u"10"_s);
        settings.writeSetting(Home, u"2LimitHour"_s, u"3"_s);
        settings.writeSetting(Home, u"2LimitData"_s, u"1000"_s);
    }

    void figuresOfAnAccountsMonthAndLimits()
    {
        const UsageReader reader(m_profile.path(), m_clock);
        const AccountFigures figures = reader.figuresOf(Home);
        QCOMPARE(figures.startOfMonth, 10);
        // The month from the 10th: the row of 10 February belongs to the month before.
        QCOMPARE(figures.month.from, QDate(2026, 3, 10));
        QCOMPARE(figures.month.to, QDate(2026, 4, 9));
        // Only Alice's row falls in the month: 0.5 hours is 1800 seconds.
        QCOMPARE(figures.month.seconds, qint64(1800));
        QCOMPARE(figures.month.bytes, qint64(50) * 1048576);
        QCOMPARE(figures.month.limitSeconds, std::optional<qint64>(3 * 3600));
        // The 10800-second limit less the 1800 seconds used.
        QCOMPARE(figures.month.remainingSeconds(), std::optional<qint64>(9000));
        // The 1000 MB limit less the 50 MB used.
        QCOMPARE(figures.month.remainingBytes(), std::optional<qint64>(qint64(950) * 1048576));
        QCOMPARE(figures.today.seconds, qint64(1800));
        // No daily data limit is stored, so today's stays empty.
        QVERIFY(!figures.today.limitBytes);
        // Every row ever: 100 + 200 + 50 MB.
        QCOMPARE(figures.total.bytes, qint64(350) * 1048576);
        // No billing set: nothing is charged.
        QCOMPARE(figures.costs.total(), 0.0);
    }

    // The month's days are those of the figure, to the day before the next month begins.
    void monthSaysTheDaysItCovers_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("startOfMonth");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::newRow("the 17th, on the day")
            << QDate(2026, 12, 17) << 17 << QDate(2026, 12, 17) << QDate(2027, 1, 16);
        QTest::newRow("the 17th, the day before")
            << QDate(2026, 12, 16) << 17 << QDate(2026, 11, 17) << QDate(2026, 12, 16);
        // With a start of 1 the month is the calendar month, and February 2026 ends on the 28th.
        QTest::newRow("the 1st") << QDate(2026, 2, 10) << 1 << QDate(2026, 2, 1) << QDate(2026, 2, 28);
        // February 2026 has no 31st, so the month begun on 1 March runs to 30 March, the day
        // before the next start on 31 March.
        QTest::newRow("the 31st after February")
            << QDate(2026, 3, 1) << 31 << QDate(2026, 3, 1) << QDate(2026, 3, 30);
    }

    void monthSaysTheDaysItCovers()
    {
        QFETCH(QDate, today);
        QFETCH(int, startOfMonth);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        TempProfile profile;
        {
            UsageLog log;
            log.open(profile.filePath(u"Taviro3.mdb"_s), Key);
        }
        SettingsStore(profile.filePath(u"settings.db"_s))
            .writeSetting(Home, u"StartOfMonth"_s, QString::number(startOfMonth));
        const MockClock clock(QDateTime(today, QTime(12, 0, 0)));
        const AccountFigures figures = UsageReader(profile.path(), clock).figuresOf(Home);
        QCOMPARE(figures.month.from, from);
        QCOMPARE(figures.month.to, to);
    }

    // Of two accounts used the same day, the later session's; not the one first by name.
    void theAccountUsedLastIsTheLatestSession()
    {
        TempProfile profile;
        {
            UsageLog log;
            log.open(profile.filePath(u"Taviro3.mdb"_s), Key);
            // Acme would win by name, and also as the first row of the clock's day; only the 9:00
            // row makes the answer Zed Net.
            log.addRows({{QDate(2026, 3, 13), QTime(23, 0, 0), 0.1, 1.0, QTime(23, 6, 0), u"Zed Net"_s, {}},
                         {QDate(2026, 3, 14), QTime(7, 0, 0), 0.1, 1.0, QTime(7, 6, 0), u"Acme"_s, {}},
                         {QDate(2026, 3, 14), QTime(9, 0, 0), 0.1, 1.0, QTime(9, 6, 0), u"Zed Net"_s, {}}});
        }
        QCOMPARE(UsageReader(profile.path(), m_clock).currentAccount(), u"Zed Net"_s);
        // status() must name the same account through its figures.
        QCOMPARE(UsageReader(profile.path(), m_clock).status().figures->account, u"Zed Net"_s);
    }

    // An empty log answers with every field: zeros, and nulls only where the documentation says.
    void anEmptyLogHasTheWholeShape()
    {
        TempProfile profile;
        {
            UsageLog log;
            log.open(profile.filePath(u"Taviro3.mdb"_s), Key);
        }
        CliRequest request;
        request.format = OutputFormat::Json;
        const CliOutcome outcome = CliRunner(profile.path(), m_clock).run(request);
        QCOMPARE(outcome.exitStatus, int(CliOutcome::Done));
        const QJsonObject status = QJsonDocument::fromJson(outcome.output.toUtf8()).object();
        QVERIFY(status.value(u"account").isNull());
        QVERIFY(status.value(u"session").isNull());
        // With no StartOfMonth stored the start is 1, so the month runs from 1 to 31 March.
        QCOMPARE(status.value(u"startOfMonth").toInt(), 1);
        for (const QString& period : {u"today"_s, u"month"_s, u"total"_s}) {
            const QJsonObject figures = status.value(period).toObject();
            // The default of -1 makes a missing field fail instead of reading as zero.
            QCOMPARE(figures.value(u"seconds").toInteger(-1), 0);
            QCOMPARE(figures.value(u"bytes").toInteger(-1), 0);
            QVERIFY(figures.value(u"limit").toObject().value(u"bytes").isNull());
            // contains, not value: the remaining seconds may be null, but the key must be present.
            QVERIFY(figures.value(u"remaining").toObject().contains(u"seconds"));
        }
        QCOMPARE(status.value(u"today").toObject().value(u"from").toString(), u"2026-03-14"_s);
        QCOMPARE(status.value(u"month").toObject().value(u"to").toString(), u"2026-03-31"_s);
        QCOMPARE(status.value(u"cost").toDouble(-1), 0.0);
        QCOMPARE(status.value(u"costs").toObject().value(u"total").toDouble(-1), 0.0);
    }

    // Names with quotes, commas, control characters and wide characters come back unchanged from
    // the log's JSON and CSV, which are written row by row.
    void theLogKeepsOddNamesWhole()
    {
        const QStringList names{u"Acme, \"Fast\" Net"_s, u"Back\\slash\ttab"_s, u"日本テレコム"_s};
        TempProfile profile;
        {
            UsageLog log;
            log.open(profile.filePath(u"Taviro3.mdb"_s), Key);
            for (qsizetype index = 0; index < names.size(); ++index) {
                // Rows on 1, 2 and 3 March, each one hour and 2 MB, with the odd name as both
                // account and user.
                log.addRow({QDate(2026, 3, 1 + int(index)), QTime(8, 0, 0), 1.0, 2.0, QTime(9, 0, 0),
                            names[index], names[index]});
            }
            log.addRow(
                {QDate(2026, 3, 9), QTime(23, 0, 0), std::nullopt, std::nullopt, QTime(1, 0, 0), u"x"_s, {}});
        }
        CliRequest request;
        request.command = CliCommand::Log;
        request.format = OutputFormat::Json;
        QString streamed;
        int blocks = 0;
        // With a callback, the JSON arrives in pieces; only their concatenation is parsed.
        const CliOutcome json = CliRunner(profile.path(), m_clock).run(request, [&](const QString& text) {
            streamed += text;
            ++blocks;
        });
        QCOMPARE(json.exitStatus, int(CliOutcome::Done));
        QJsonParseError error;
        const QJsonArray sessions =
            QJsonDocument::fromJson(streamed.toUtf8(), &error).object().value(u"sessions").toArray();
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(streamed));
        QCOMPARE(sessions.size(), names.size() + 1);
        for (qsizetype index = 0; index < names.size(); ++index) {
            QCOMPARE(sessions[index].toObject().value(u"account").toString(), names[index]);
            QCOMPARE(sessions[index].toObject().value(u"user").toString(), names[index]);
        }
        // A row past midnight ends the next day; a row not updated has no figures.
        const QJsonObject late = sessions.last().toObject();
        QCOMPARE(late.value(u"end").toString(), u"2026-03-10T01:00:00"_s);
        QVERIFY(late.value(u"seconds").isNull());
        QCOMPARE(sessions.first().toObject().value(u"start").toString(), u"2026-03-01T08:00:00"_s);

        request.format = OutputFormat::Csv;
        const QString csv = CliRunner(profile.path(), m_clock).run(request).output;
        // One hour is 3600 seconds and 2 MB is 2097152 bytes. A field with a comma or quote is
        // quoted, with its inner quotes doubled, and each line ends in CRLF.
        QVERIFY2(csv.contains(u"2026-03-01,2026-03-01T08:00:00,2026-03-01T09:00:00,3600,2097152,"
                              u"\"Acme, \"\"Fast\"\" Net\",\"Acme, \"\"Fast\"\" Net\"\r\n"_s),
                 qPrintable(csv));
    }

    void findsAccountsWithoutRegardToCase()
    {
        const UsageReader reader(m_profile.path(), m_clock);
        // An account name matches in any case; an unknown name gives no account.
        QCOMPARE(reader.findAccount(u"HOME isp"_s), std::optional<QString>(Home));
        QVERIFY(!reader.findAccount(u"Nobody"_s));
        QCOMPARE(reader.accountUses().size(), 1);
        // The one account holds all four rows, the row with empty figures included.
        QCOMPARE(reader.accountUses().first().rows, 4);
        // Only Alice's row on 14 March matches the user given in lower case.
        QCOMPARE(reader.rows({QDate(2026, 3, 14), QDate(2026, 3, 14), {}, u"alice"_s}).size(), 1);
    }

    // A mirror left by a recorder that is gone is no running session.
    void aStaleMirrorIsNotOnline()
    {
        {
            // Closed at the end of the scope, before the reader opens the store.
            SettingsStore settings(m_profile.filePath(u"settings.db"_s));
            MirrorSettings mirror(settings);
            mirror.setAccount(Home);
            mirror.setTimeLogOn(QTime(9, 0, 0));
            mirror.setDate(QDate(2026, 3, 14));
        }
        const StatusFigures status = UsageReader(m_profile.path(), m_clock).status();
        QVERIFY(!status.recording);
        QVERIFY(!status.online);
        QVERIFY(!status.session);
        // The account still comes from the log's figures, although the session is not counted as
        // running.
        QCOMPARE(status.figures->account, Home);
    }

    // Mar 10 to Apr 9, the 14th: 27 days left, five gone, 30 minutes and 50 MB used today.
    void statusTellsTheAllowanceAndForecast()
    {
        CliRequest request;
        request.command = CliCommand::Status;
        request.format = OutputFormat::Json;
        const CliOutcome outcome = CliRunner(m_profile.path(), m_clock).run(request);
        const QJsonObject status = QJsonDocument::fromJson(outcome.output.toUtf8()).object();
        const QJsonObject allowance = status[u"allowance"_s].toObject();
        // 14 March to 9 April, both included: 18 days of March and 9 of April.
        QCOMPARE(allowance[u"daysLeft"_s].toInt(), 27);
        // 10800 seconds over 27 days is 400 seconds a day.
        QCOMPARE(allowance[u"seconds"_s].toInteger(), 3 * 3600 / 27);
        QCOMPARE(allowance[u"bytes"_s].toInteger(), bytesOf(1000.0 / 27));
        QCOMPARE(allowance[u"today"_s][u"seconds"_s].toInteger(), 1800);
        QCOMPARE(allowance[u"today"_s][u"bytes"_s].toInteger(), 50 * 1048576);
        // The month's pace, 10 MB a day, beats the last week's.
        const QJsonObject forecast = status[u"forecast"_s].toObject();
        QCOMPARE(forecast[u"tooEarly"_s].toBool(), false);
        // 50 MB over the five days from 10 to 14 March is 10 MB a day, times the month's 31 days.
        QCOMPARE(forecast[u"bytes"_s].toInteger(), 310 * 1048576);
        // 1800 seconds over five days is 360 a day, times 31 days.
        QCOMPARE(forecast[u"seconds"_s].toInteger(), 11160);
        // The 310 MB forecast stays under the 1000 MB limit, so no day is given for reaching it.
        QVERIFY(forecast[u"limitDay"_s][u"bytes"_s].isNull());
    }

    void readingChangesNothing()
    {
        // Hidden files are listed too, so any file that a read adds to the profile would change
        // the list.
        const QStringList before = QDir(m_profile.path()).entryList(QDir::Files | QDir::Hidden);
        const QByteArray log = fileHash(logPath());
        const QByteArray settings = fileHash(m_profile.filePath(u"settings.db"_s));
        const CliRunner runner(m_profile.path(), m_clock);
        for (const CliCommand command : {CliCommand::Status, CliCommand::Log, CliCommand::Totals,
                                         CliCommand::Accounts, CliCommand::Alert}) {
            CliRequest request;
            request.command = command;
            request.format = OutputFormat::Json;
            const CliOutcome outcome = runner.run(request);
            // Each command must finish with no error text and answer with a JSON object.
            QVERIFY2(outcome.errors.isEmpty(), qPrintable(outcome.errors));
            QVERIFY(QJsonDocument::fromJson(outcome.output.toUtf8()).isObject());
        }
        QCOMPARE(fileHash(logPath()), log);
        QCOMPARE(fileHash(m_profile.filePath(u"settings.db"_s)), settings);
        QCOMPARE(QDir(m_profile.path()).entryList(QDir::Files | QDir::Hidden), before);
    }

    void aMissingLogIsReportedNotCreated()
    {
        TempProfile empty;
        CliRequest request;
        // A default request on a profile that has no log.
        const CliOutcome outcome = CliRunner(empty.path(), m_clock).run(request);
        QCOMPARE(outcome.exitStatus, int(CliOutcome::Unreadable));
        QVERIFY(!outcome.errors.isEmpty());
        // The directory is still empty, so the runner created neither a log nor a settings file.
        QVERIFY(QDir(empty.path()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestUsageReader)
#include "tst_usagereader.moc"
