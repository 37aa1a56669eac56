#include "AccountRows.h"
#include "HeadlessProgram.h"
#include "SimulatedNetwork.h"
#include "TempProfile.h"
#include "storage/SettingsStore.h"
#include "storage/usagelog/UsageLog.h"

#include <QDeadlineTimer>
#include <QTest>

#include <csignal>

using namespace taviro;

namespace {

const QString Account = QStringLiteral("Home ISP");
const QString Key = QStringLiteral("Rb8Vq-Ge");

} // namespace

class TestHeadlessLimits : public QObject
{
    Q_OBJECT

private slots:
    // A daily limit of one minute, 50 seconds of it used earlier today, and "HangUpIfUsed": the
    // recorder hangs up at the first check past the limit, warns on standard error, and the log
    // keeps the session.
    void hangsUpWhenTheDailyLimitIsPassed()
    {
        TempProfile folder;
        SimulatedNetwork network(folder.filePath(QStringLiteral("simulation.json")), {Account});
        SettingsStore settings(folder.filePath(QStringLiteral("settings.db")));
        settings.writeSetting(Account, QStringLiteral("1LimitMinute"), QStringLiteral("1"));
        settings.writeSetting(Account, QStringLiteral("HangUpIfUsed"), QStringLiteral("1"));
        // No warning before the limit: the dialog comes when it is passed.
        settings.writeSetting(Account, QStringLiteral("WarnMeTime"), QStringLiteral("0"));
        const QString logPath = folder.filePath(QStringLiteral("Taviro3.mdb"));
        const QDate today = QDate::currentDate();
        {
            UsageLog log;
            log.open(logPath, Key);
            log.addRow(accountRow(Account, today, QTime(0, 0, 1), 50 / 3600.0));
        }
        network.connect(Account);

        HeadlessProgram program(QStringLiteral(TAVIRO_BINARY), folder.path(), network.path());
        QVERIFY(program.start());
        QVERIFY2(program.waitForOutput(QStringLiteral("hanging up"), 120'000), qPrintable(program.output()));
        const QDeadlineTimer deadline(60'000);
        while (network.fileShowsConnected() && !deadline.hasExpired()) {
            QTest::qWait(100);
        }
        QVERIFY(!network.fileShowsConnected());
        QCOMPARE(program.endWith(SIGTERM), 0);

        const QString output = program.output();
        QVERIFY2(output.contains(QStringLiteral("You have exceeded your Daily Time Limit!")),
                 qPrintable(output));
        QVERIFY2(!output.contains(QStringLiteral("Taviro Error")), qPrintable(output));

        UsageLog log;
        log.open(logPath, Key);
        QList<SessionRow> sessions;
        log.forEachRowOfAccount(Account, today.addDays(-1), today, [&](const SessionRow& row) {
            if (row.TimeLogOn != QTime(0, 0, 1)) {
                sessions.append(row);
            }
        });
        QCOMPARE(sessions.size(), 1);
        const SessionRow& session = sessions.first();
        QVERIFY(session.TimeLogOff);
        // Hung up at the first check after 10 seconds of session: a check comes every 5 seconds.
        const double seconds = session.TotalSessionTime.value_or(0) * 3600;
        QVERIFY2(seconds >= 10 && seconds < 30, qPrintable(QString::number(seconds)));
    }
};

QTEST_GUILESS_MAIN(TestHeadlessLimits)
#include "tst_headlesslimits.moc"
