#include "MockClock.h"
#include "TempProfile.h"
#include "cli/AnswerPublisher.h"
#include "cli/CliRunner.h"
#include "cli/PublishedAnswers.h"
#include "storage/SettingsStore.h"
#include "storage/usagelog/UsageLog.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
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

    QString logPath() const { return m_profile.filePath(u"Taviro3.mdb"_s); }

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
            struct stat status
            {};
            QCOMPARE(
                ::stat(QFile::encodeName(m_profile.filePath(u"published-figures"_s)).constData(), &status),
                0);
            QCOMPARE(status.st_mode & 0777, 0600u);
            QVERIFY(QFile::rename(logPath(), logPath() + u".away"_s));
            const CliOutcome published = runner.run(asked);
            QVERIFY(QFile::rename(logPath() + u".away"_s, logPath()));
            QCOMPARE(published.output, fromLog.output);
            QCOMPARE(published.exitStatus, fromLog.exitStatus);
        }
        // Its end takes the file with it.
        QVERIFY(!QFile::exists(m_profile.filePath(u"published-figures"_s)));
    }

    // A file that is not current is passed over for the log: another day, another process's
    // lock, a call the file does not hold, a link.
    void notCurrentIsNotUsed()
    {
        const PublishedAnswers answers(m_profile.path());
        PublishedAnswers::Publication publication;
        publication.day = QDate(2026, 3, 14);
        publication.answers.insert(PublishedAnswers::key(CliCommand::Status, OutputFormat::Json),
                                   {u"kept"_s, 0});
        QVERIFY(answers.publish(publication));
        const CliRequest status = request(CliCommand::Status, OutputFormat::Json);
        QCOMPARE(answers.answer(status, QDate(2026, 3, 14)).value().output, u"kept"_s);
        QVERIFY(!answers.answer(status, QDate(2026, 3, 15)));
        QVERIFY(!answers.answer(request(CliCommand::Status, OutputFormat::Csv), QDate(2026, 3, 14)));
        QVERIFY(!answers.answer(request(CliCommand::Log, OutputFormat::Json), QDate(2026, 3, 14)));

        const QString file = answers.filePath();
        QVERIFY(QFile::rename(file, file + u".real"_s));
        QVERIFY(QFile::link(file + u".real"_s, file));
        QVERIFY(!answers.answer(status, QDate(2026, 3, 14)));
        QVERIFY(QFile::remove(file));
        QVERIFY(QFile::rename(file + u".real"_s, file));

        m_lock.unlock();
        QVERIFY(!answers.answer(status, QDate(2026, 3, 14)));
        QVERIFY(m_lock.tryLock());
        answers.withdraw();
        QVERIFY(!QFile::exists(file));
    }
};

QTEST_GUILESS_MAIN(TestPublishedAnswers)
#include "tst_publishedanswers.moc"
