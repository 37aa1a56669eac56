#include "MockClock.h"
#include "TempProfile.h"
#include "cli/AnswerPublisher.h"
#include "cli/CliRunner.h"
#include "cli/PublishedAnswers.h"
#include "storage/SettingsStore.h"
#include "storage/settings/MirrorSettings.h"
#include "storage/usagelog/UsageLog.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace taviro;
using namespace Qt::StringLiterals;

namespace {

const QString Key = u"Rb8Vq-Ge"_s;
const QString Home = u"Home ISP"_s;
const QString Mobile = u"Bob's Mobile"_s;

CliRequest request(CliCommand command, OutputFormat format, const QString& account = {})
{
    CliRequest asked;
    asked.command = command;
    asked.format = format;
    asked.account = account;
    return asked;
}

} // namespace

Q_DECLARE_METATYPE(taviro::CliRequest)

namespace {

struct FrontRun
{
    int exitStatus = -1;
    QByteArray output;
    QByteArray errors;
};

} // namespace

// What a recorder publishes for the command line: the same answers as the log gives, used only
// while the recorder that wrote them holds the profile.
class TestPublishedAnswers : public QObject
{
    Q_OBJECT

private:
    TempProfile m_profile;
    MockClock m_clock{QDateTime(QDate(2026, 3, 14), QTime(10, 0, 0))};
    // This process plays the recorder.
    QLockFile m_lock{m_profile.filePath(u"taviro.lock"_s)};
    // The command line's front alone in a folder: a call it does not answer itself cannot be
    // handed over, and ends with 127.
    QTemporaryDir m_frontFolder;
    QString m_front;

    QString logPath() const { return m_profile.filePath(u"Taviro3.mdb"_s); }
    QString publishedPath() const { return m_profile.filePath(u"published-figures"_s); }

    QByteArray published() const
    {
        QFile file(publishedPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The call's answer worked out from the log, the file put aside meanwhile.
    CliOutcome fromLog(const CliRequest& asked)
    {
        const QString aside = publishedPath() + u".aside"_s;
        const bool moved = QFile::rename(publishedPath(), aside);
        const CliOutcome outcome = CliRunner(m_profile.path(), m_clock).run(asked);
        if (moved) {
            QFile::rename(aside, publishedPath());
        }
        return outcome;
    }

    // The call's answer with the log out of reach: only the file can give it.
    CliOutcome fromFileAlone(const CliRequest& asked)
    {
        const QString away = logPath() + u".away"_s;
        [&] {
            QVERIFY(QFile::rename(logPath(), away));
        }();
        const CliOutcome outcome = CliRunner(m_profile.path(), m_clock).run(asked);
        [&] {
            QVERIFY(QFile::rename(away, logPath()));
        }();
        return outcome;
    }

    // A session running since 9:30 today, as the recorder mirrors it each second.
    void mirrorSession(double megabytes)
    {
        SettingsStore settings(m_profile.filePath(u"settings.db"_s));
        MirrorSettings mirror(settings);
        mirror.setAccount(Home);
        mirror.setUser(u"World"_s);
        mirror.setTimeLogOn(QTime(9, 30, 0));
        mirror.setDate(QDate(2026, 3, 14));
        mirror.setFigures({QDate(2026, 3, 14),
                           QTime(9, 30, 0),
                           0.5,
                           megabytes,
                           QTime(10, 0, 0),
                           {},
                           MirrorRecord::Marker::Running,
                           Home,
                           u"World"_s});
        mirror.syncFigures();
    }

    void addSession(const QDate& day)
    {
        UsageLog log;
        log.open(logPath(), Key);
        log.addRows({{day, QTime(8, 0, 0), 1.0, 100.0, QTime(9, 0, 0), Home, u"World"_s}});
    }

    FrontRun runFront(const QStringList& arguments) const
    {
        QProcess front;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"TAVIRO_HOME"_s, m_profile.path());
        front.setProcessEnvironment(environment);
        front.start(m_front, arguments);
        if (!front.waitForFinished(120'000) || front.exitStatus() != QProcess::NormalExit) {
            return {};
        }
        return {front.exitCode(), front.readAllStandardOutput(), front.readAllStandardError()};
    }

    // One second of the recorder.
    void tick(AnswerPublisher& publisher, int seconds = 1)
    {
        for (int second = 0; second < seconds; ++second) {
            m_clock.advanceSeconds(1);
            publisher.refresh();
        }
    }

private slots:
    void initTestCase()
    {
        UsageLog log;
        log.open(logPath(), Key);
        log.addRows({
            {QDate(2026, 2, 10), QTime(8, 0, 0), 2.0, 200.0, QTime(10, 0, 0), Home, u"World"_s},
            {QDate(2026, 3, 14), QTime(8, 0, 0), 0.5, 50.0, QTime(8, 30, 0), Home, u"Alice"_s},
            {QDate(2026, 3, 13), QTime(9, 0, 0), 1.5, 700.0, QTime(10, 30, 0), Mobile, u"World"_s},
        });
        SettingsStore settings(m_profile.filePath(u"settings.db"_s));
        settings.writeSetting(Home, u"2LimitHour"_s, u"3"_s);
        settings.writeSetting(Mobile, u"2LimitData"_s, u"500"_s);
        QVERIFY(m_lock.tryLock());
        m_front = m_frontFolder.filePath(u"taviro"_s);
        QVERIFY(QFile::copy(QStringLiteral(TAVIRO_FRONT), m_front));
    }

    // Every published call prints exactly what the log gives, and is answered from the file
    // alone: with the log gone the answers stay.
    void answersAsTheLogDoes_data()
    {
        QTest::addColumn<CliRequest>("asked");
        for (const OutputFormat format : {OutputFormat::Table, OutputFormat::Json, OutputFormat::Csv}) {
            const QByteArray name = format == OutputFormat::Json  ? "json"
                                    : format == OutputFormat::Csv ? "csv"
                                                                  : "table";
            QTest::addRow("%s %s", "status", name.constData()) << request(CliCommand::Status, format);
            QTest::addRow("%s %s", "status other case", name.constData())
                << request(CliCommand::Status, format, u"bob's MOBILE"_s);
            QTest::addRow("%s %s", "totals", name.constData()) << request(CliCommand::Totals, format);
            QTest::addRow("%s %s", "totals of one", name.constData())
                << request(CliCommand::Totals, format, Home);
            QTest::addRow("%s %s", "accounts", name.constData()) << request(CliCommand::Accounts, format);
        }
        CliRequest names = request(CliCommand::Accounts, OutputFormat::Table);
        names.namesOnly = true;
        QTest::newRow("names") << names;
        CliRequest alert = request(CliCommand::Status, OutputFormat::Json, Mobile);
        alert.alert = true;
        QTest::newRow("status --alert, limit passed") << alert;
        alert.account = Home;
        QTest::newRow("status --alert, within") << alert;
    }

    void answersAsTheLogDoes()
    {
        QFETCH(CliRequest, asked);
        const CliRunner runner(m_profile.path(), m_clock);
        const CliOutcome fromLog = runner.run(asked);
        QCOMPARE(fromLog.exitStatus, asked.alert && asked.account == Mobile ? 1 : 0);
        {
            AnswerPublisher publisher(m_profile.path(), m_clock);
            publisher.refresh();
            QVERIFY(QFile::exists(m_profile.filePath(u"published-figures"_s)));
            // Nobody asked yet: the first call works its answer out and asks for them.
            QCOMPARE(runner.run(asked).output, fromLog.output);
            publisher.refresh();
            struct stat status
            {};
            QCOMPARE(
                ::stat(QFile::encodeName(m_profile.filePath(u"published-figures"_s)).constData(), &status),
                0);
            QCOMPARE(status.st_mode & 0777, 0600u);
            const CliOutcome published = fromFileAlone(asked);
            QCOMPARE(published.output, fromLog.output);
            QCOMPARE(published.exitStatus, fromLog.exitStatus);
        }
        // Its end takes the file with it.
        QVERIFY(!QFile::exists(m_profile.filePath(u"published-figures"_s)));
    }

    // The front, on the C library alone, prints the very bytes the log's answer has and exits as it
    // does, from the published file alone; the first call, before the recorder keeps its answers
    // current, it hands over.
    void theFrontAnswersAsTheLogDoes_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CliRequest>("asked");
        QTest::newRow("status") << QStringList{u"status"_s}
                                << request(CliCommand::Status, OutputFormat::Table);
        QTest::newRow("status --json, another case, --account=")
            << QStringList{u"status"_s, u"--json"_s, u"--account=HOME isp"_s}
            << request(CliCommand::Status, OutputFormat::Json, u"HOME isp"_s);
        CliRequest alert = request(CliCommand::Status, OutputFormat::Csv, Mobile);
        alert.alert = true;
        QTest::newRow("status --alert, limit passed")
            << QStringList{u"status"_s, u"--alert"_s, u"--account"_s, Mobile, u"--csv"_s} << alert;
        QTest::newRow("totals --csv")
            << QStringList{u"totals"_s, u"--csv"_s} << request(CliCommand::Totals, OutputFormat::Csv);
        QTest::newRow("totals of one") << QStringList{u"totals"_s, u"--account"_s, Home, u"--json"_s}
                                       << request(CliCommand::Totals, OutputFormat::Json, Home);
        QTest::newRow("accounts --json")
            << QStringList{u"accounts"_s, u"--json"_s} << request(CliCommand::Accounts, OutputFormat::Json);
        CliRequest names = request(CliCommand::Accounts, OutputFormat::Table);
        names.namesOnly = true;
        QTest::newRow("accounts --names") << QStringList{u"accounts"_s, u"--names"_s} << names;
    }

    void theFrontAnswersAsTheLogDoes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(CliRequest, asked);
        // The front reads the real clock.
        MockClock clock(QDateTime::currentDateTime());
        const CliOutcome fromLog = CliRunner(m_profile.path(), clock).run(asked);
        AnswerPublisher publisher(m_profile.path(), clock);
        publisher.refresh();
        QCOMPARE(runFront(arguments).exitStatus, 127);
        publisher.refresh();
        const QString away = logPath() + u".away"_s;
        QVERIFY(QFile::rename(logPath(), away));
        const FrontRun front = runFront(arguments);
        QVERIFY(QFile::rename(away, logPath()));
        QCOMPARE(front.errors, QByteArray());
        QCOMPARE(front.output, fromLog.output.toUtf8());
        QCOMPARE(front.exitStatus, fromLog.exitStatus);
    }

    // What the front does not understand word for word, or cannot find, goes to the full command
    // line, errors included.
    void theFrontHandsOverTheRest_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("two formats") << QStringList{u"status"_s, u"--json"_s, u"--csv"_s};
        QTest::newRow("an option twice") << QStringList{u"status"_s, u"--json"_s, u"--json"_s};
        QTest::newRow("account of accounts") << QStringList{u"accounts"_s, u"--account"_s, Home};
        QTest::newRow("names of status") << QStringList{u"status"_s, u"--names"_s};
        QTest::newRow("names with json") << QStringList{u"accounts"_s, u"--names"_s, u"--json"_s};
        QTest::newRow("alert of totals") << QStringList{u"totals"_s, u"--alert"_s};
        QTest::newRow("shared") << QStringList{u"totals"_s, u"--shared"_s};
        QTest::newRow("no value") << QStringList{u"status"_s, u"--account"_s};
        QTest::newRow("empty account") << QStringList{u"status"_s, u"--account="_s};
        QTest::newRow("unknown account") << QStringList{u"status"_s, u"--account"_s, u"Nobody"_s};
        QTest::newRow("a name beyond ASCII") << QStringList{u"status"_s, u"--account=\u65e5\u672c"_s};
        QTest::newRow("single dash") << QStringList{u"status"_s, u"-json"_s};
        QTest::newRow("help") << QStringList{u"status"_s, u"--help"_s};
        QTest::newRow("option first") << QStringList{u"--json"_s, u"status"_s};
        QTest::newRow("log") << QStringList{u"log"_s, u"--json"_s};
        QTest::newRow("nothing") << QStringList{};
    }

    void theFrontHandsOverTheRest()
    {
        QFETCH(QStringList, arguments);
        MockClock clock(QDateTime::currentDateTime());
        AnswerPublisher publisher(m_profile.path(), clock);
        publisher.refresh();
        QVERIFY(runFront({u"status"_s}).exitStatus == 127);
        publisher.refresh();
        QCOMPARE(runFront({u"status"_s}).exitStatus, 0);
        const FrontRun front = runFront(arguments);
        QCOMPARE(front.exitStatus, 127);
        QCOMPARE(front.output, QByteArray());
        QVERIFY2(front.errors.contains("taviro-cli"), front.errors.constData());
    }

    // A file that is not current is passed over for the log: another day, another process's
    // lock, a call the file does not hold, a link.
    void notCurrentIsNotUsed()
    {
        const PublishedAnswers answers(m_profile.path());
        PublishedAnswers::Publication publication;
        publication.day = QDate(2026, 3, 14);
        publication.keptUntil = m_clock.now().addSecs(60);
        publication.answers.insert(PublishedAnswers::key(CliCommand::Status, OutputFormat::Json),
                                   {u"kept"_s, 0});
        QVERIFY(answers.publish(publication));
        const CliRequest status = request(CliCommand::Status, OutputFormat::Json);
        const QDateTime now = m_clock.now();
        QCOMPARE(answers.answer(status, now).value().output, u"kept"_s);
        QVERIFY(!answers.answer(status, now.addDays(1)));
        QVERIFY(!answers.answer(status, now.addSecs(61)));
        QVERIFY(!answers.answer(request(CliCommand::Status, OutputFormat::Csv), now));
        QVERIFY(!answers.answer(request(CliCommand::Log, OutputFormat::Json), now));
        CliRequest shared = status;
        shared.command = CliCommand::Totals;
        shared.shared = true;
        publication.answers.insert(PublishedAnswers::key(CliCommand::Totals, OutputFormat::Json),
                                   {u"local"_s, 0});
        QVERIFY(answers.publish(publication));
        QVERIFY(!answers.answer(shared, now));

        const QString file = answers.filePath();
        QVERIFY(QFile::rename(file, file + u".real"_s));
        QVERIFY(QFile::link(file + u".real"_s, file));
        QVERIFY(!answers.answer(status, now));
        QVERIFY(QFile::remove(file));
        QVERIFY(QFile::rename(file + u".real"_s, file));

        m_lock.unlock();
        QVERIFY(answers.takeDemand());
        QVERIFY(!answers.answer(status, now));
        // Nor is a call's demand marked for a recorder that is gone.
        QVERIFY(!answers.takeDemand());
        QVERIFY(m_lock.tryLock());
        answers.withdraw();
        QVERIFY(!QFile::exists(file));
    }

    // A file cut short, with a length past its end, with bytes after its last answer or of another
    // layout is passed over whole.
    void aMalformedFileIsPassedOver_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        PublishedAnswers::Publication publication;
        publication.day = m_clock.now().date();
        publication.keptUntil = m_clock.now().addSecs(60);
        publication.answers.insert(PublishedAnswers::key(CliCommand::Status, OutputFormat::Json),
                                   {u"kept"_s, 0});
        QVERIFY(PublishedAnswers(m_profile.path()).publish(publication));
        const QByteArray sound = published();
        QVERIFY(sound.endsWith("status json kept\n"));
        QTest::newRow("sound") << sound;
        QTest::newRow("cut short") << sound.chopped(1);
        QTest::newRow("bytes after") << sound + "12 4 0\n";
        QTest::newRow("length past the end") << QByteArray(sound).replace("12 4 0\n", "12 5 0\n");
        QTest::newRow("another layout") << QByteArray(sound).replace("figures 3\n", "figures 4\n");
        QTest::newRow("one answer more") << QByteArray(sound).replace("answers 1\n", "answers 2\n");
        QTest::newRow("huge count") << QByteArray(sound).replace("answers 1\n",
                                                                 "answers 999999999999999999999\n");
    }

    void aMalformedFileIsPassedOver()
    {
        QFETCH(QByteArray, bytes);
        QFile file(publishedPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();
        const std::optional<CliOutcome> found =
            PublishedAnswers(m_profile.path())
                .answer(request(CliCommand::Status, OutputFormat::Json), m_clock.now());
        QCOMPARE(found.has_value(), QByteArray(QTest::currentDataTag()) == "sound");
        QVERIFY(QFile::remove(publishedPath()));
        PublishedAnswers(m_profile.path()).takeDemand();
    }

    // Between its refreshes the recorder's publisher keeps no connection to the log: one kept open
    // held back the recorder's own writes of a session.
    void keepsTheLogClosedBetweenRefreshes()
    {
        const auto logOpen = [this] {
            const QDir descriptors(u"/proc/self/fd"_s);
            for (const QFileInfo& descriptor :
                 descriptors.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
                if (descriptor.symLinkTarget().startsWith(logPath())) {
                    return true;
                }
            }
            return false;
        };
        AnswerPublisher publisher(m_profile.path(), m_clock);
        for (int refresh = 0; refresh < 3; ++refresh) {
            publisher.renewAll();
            tick(publisher);
            QVERIFY(!logOpen());
        }
        QVERIFY(QFile::exists(publishedPath()));
    }

    // Until a call asks, the recorder works the answers out only when it is told rows changed and
    // once a minute, not every second; once a call asked, it keeps them current for a while, and
    // calls in that while are answered from the file.
    void keptCurrentAfterACall()
    {
        const CliRequest totals = request(CliCommand::Totals, OutputFormat::Csv);
        const CliRunner runner(m_profile.path(), m_clock);
        AnswerPublisher publisher(m_profile.path(), m_clock);
        publisher.refresh();
        const QByteArray idle = published();
        QVERIFY(!idle.isEmpty());

        addSession(QDate(2026, 3, 10));
        tick(publisher, 50);
        QCOMPARE(published(), idle);

        // The call finds the answers not kept current: it works its own out, and asks.
        const CliOutcome withOne = fromLog(totals);
        QCOMPARE(runner.run(totals).output, withOne.output);
        tick(publisher);
        QVERIFY(published() != idle);
        QCOMPARE(fromFileAlone(totals).output, withOne.output);

        // Kept current: rows the recorder was not told of show within a few seconds.
        addSession(QDate(2026, 3, 11));
        const CliOutcome withTwo = fromLog(totals);
        QVERIFY(withTwo.output != withOne.output);
        tick(publisher, 6);
        QCOMPARE(fromFileAlone(totals).output, withTwo.output);

        // Two minutes after the last call it stops; a call then works its answer out again.
        tick(publisher, 125);
        QVERIFY(!PublishedAnswers(m_profile.path()).answer(totals, m_clock.now()));
    }

    // During a session nobody asks about, the running figures are not worked out every second;
    // once a call asked, they are.
    void sessionFiguresKeptEachSecondAfterACall()
    {
        const CliRequest status = request(CliCommand::Status, OutputFormat::Json);
        mirrorSession(10.0);
        AnswerPublisher publisher(m_profile.path(), m_clock);
        publisher.refresh();
        const QByteArray idle = published();
        QVERIFY(idle.contains("\nonline 1\n"));

        mirrorSession(20.0);
        // The recorder's kept settings notice a change within about a second.
        QTest::qWait(1500);
        tick(publisher, 50);
        QCOMPARE(published(), idle);

        QCOMPARE(CliRunner(m_profile.path(), m_clock).run(status).output, fromLog(status).output);
        tick(publisher);
        const CliOutcome grown = fromLog(status);
        QCOMPARE(fromFileAlone(status).output, grown.output);

        mirrorSession(30.0);
        QTest::qWait(1500);
        tick(publisher);
        const CliOutcome grownMore = fromLog(status);
        QVERIFY(grownMore.output != grown.output);
        QCOMPARE(fromFileAlone(status).output, grownMore.output);

        SettingsStore settings(m_profile.filePath(u"settings.db"_s));
        MirrorSettings(settings).clearDate();
    }
};

QTEST_GUILESS_MAIN(TestPublishedAnswers)
#include "tst_publishedanswers.moc"
