#include "AccountRows.h"
#include "MonitorRig.h"
#include "accounts/RemainingFigures.h"
#include "accounts/SharedFigures.h"
#include "accounts/SharedFiguresRecord.h"
#include "models/ConnectCommands.h"

#include <QLocale>
#include <QTest>

using namespace taviro;

namespace {

const QString Machine = QStringLiteral("0d6f4c3e-3b1a-4f5e-9a2b-7c8d9e0f1a2b");

// Chooses the account in the window, which refreshes its figures and limits.
void chooseAccount(MonitorRig& rig)
{
    ConnectCommands(rig.app().monitor(), rig.app().connection(), rig.app().recorder(), rig.app().totals(),
                    rig.app().totalsRefresh(), rig.app().hooks(), rig.prompts, rig.app().errors())
        .chooseAccount(MonitorRig::Account);
}

// The other machines' use of the account today, as the server would answer.
SharedUsageReading othersToday(const SharedFigures& shared, double megabytes)
{
    SharedUsageReading reading;
    reading.query = shared.query();
    reading.account[size_t(UsagePeriod::Daily)].megabytes = megabytes;
    reading.account[size_t(UsagePeriod::Total)].megabytes = megabytes;
    return reading;
}

} // namespace

class TestSharedFigures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // This machine has used 60 of a daily 100 MB; the other machines 50 more.
    void aLimitCountingAllMachinesAddsTheOthersLastKnownUse_data()
    {
        QTest::addColumn<bool>("marked");
        QTest::addColumn<QString>("readFor");
        QTest::addColumn<bool>("serverLostAfterwards");
        QTest::addColumn<QString>("shown");
        QTest::newRow("marked") << true << QString() << false << QStringLiteral("Over Data!");
        QTest::newRow("not marked: this machine alone")
            << false << QString() << false << QStringLiteral("40.00 MB");
        QTest::newRow("a reading of another account")
            << true << QStringLiteral("Other ISP") << false << QStringLiteral("40.00 MB");
        QTest::newRow("server lost: the last known still counts")
            << true << QString() << true << QStringLiteral("Over Data!");
    }

    void aLimitCountingAllMachinesAddsTheOthersLastKnownUse()
    {
        QFETCH(bool, marked);
        QFETCH(QString, readFor);
        QFETCH(bool, serverLostAfterwards);
        QFETCH(QString, shown);
        MonitorRig rig;
        writeAccountSettings(
            *rig.settings, MonitorRig::Account,
            {QStringLiteral("1LimitData=100"), QStringLiteral("1LimitDataShared=%1").arg(marked ? 1 : 0)});
        rig.log().addRow(accountRow(MonitorRig::Account, rig.clock.now().date(), QTime(8, 0), 1, 60));
        chooseAccount(rig);
        SharedFigures& shared = rig.app().sharedFigures();
        shared.setEnabled(Machine);
        SharedUsageReading reading = othersToday(shared, 50);
        if (!readFor.isEmpty()) {
            reading.query.account = readFor;
        }
        shared.accept(reading);
        if (serverLostAfterwards) {
            rig.clock.advanceSeconds(120);
            shared.fail(QStringLiteral("connection refused"));
            QVERIFY(shared.stale());
            QCOMPARE(shared.ageSeconds(), std::optional<qint64>(120));
        }
        chooseAccount(rig);
        QCOMPARE(rig.app().remaining().text(UsagePeriod::Daily, UsageKind::Data), shown);
        // The shown figure of every machine is this machine's plus the others' whenever the reading
        // is of the account in use, marked or not.
        QCOMPARE(shared.accountNumber(UsagePeriod::Daily, UsageKind::Data), readFor.isEmpty() ? 110.0 : 60.0);
    }

    // The command line's copy: every machine's figures in whole seconds and bytes, stale once the
    // server was lost or nobody renewed it.
    void theRecordTellsTheFiguresAndWhetherTheyAreStale()
    {
        MonitorRig rig;
        rig.log().addRow(accountRow(MonitorRig::Account, rig.clock.now().date(), QTime(8, 0), 1, 60));
        chooseAccount(rig);
        SharedFigures& shared = rig.app().sharedFigures();
        shared.setEnabled(Machine);
        shared.accept(othersToday(shared, 4));
        const SharedFiguresRecord record(rig.profile.path());
        QVERIFY(record.write(shared, rig.clock.now()));

        std::optional<QJsonObject> read = record.read(rig.clock.now().addSecs(3));
        QVERIFY(read);
        const QJsonObject today =
            read->value(QStringLiteral("account")).toObject().value(QStringLiteral("today")).toObject();
        QCOMPARE(today.value(QStringLiteral("bytes")).toInteger(), 64LL * 1048576);
        QCOMPARE(today.value(QStringLiteral("seconds")).toInteger(), 3600);
        QCOMPARE(read->value(QStringLiteral("stale")).toBool(), false);
        QCOMPARE(read->value(QStringLiteral("ageSeconds")).toInteger(), 3);
        // Not renewed: whoever wrote it has stopped.
        read = record.read(rig.clock.now().addSecs(SharedFiguresRecord::KeptCurrentSeconds + 1));
        QCOMPARE(read->value(QStringLiteral("stale")).toBool(), true);

        shared.fail(QStringLiteral("connection refused"));
        QVERIFY(record.write(shared, rig.clock.now()));
        read = record.read(rig.clock.now());
        QCOMPARE(read->value(QStringLiteral("stale")).toBool(), true);
        QCOMPARE(read->value(QStringLiteral("problem")).toString(), QStringLiteral("connection refused"));
    }
};

QTEST_GUILESS_MAIN(TestSharedFigures)
#include "tst_sharedfigures.moc"
