#include "TempProfile.h"
#include "storage/SettingsStore.h"
#include "storage/settings/AccountSettings.h"

#include <QTest>

using namespace taviro;

class TestAccountSettings : public QObject
{
    Q_OBJECT

private slots:
    void readsANewAccountAsItsDefaults()
    {
        TempProfile profile;
        SettingsStore store(profile.filePath(QStringLiteral("settings.db")));
        const AccountSettings account(store, QStringLiteral("New ISP"));
        QCOMPARE(account.startOfMonth(), 1);
        for (const UsagePeriod period :
             {UsagePeriod::Session, UsagePeriod::Daily, UsagePeriod::Monthly, UsagePeriod::Total}) {
            QCOMPARE(account.timeLimitMinutes(period), 0.0);
            QCOMPARE(account.dataLimit(period), 0.0);
        }
        QCOMPARE(account.warnMeTime(), 5.0);
        QVERIFY(account.logData().received);
        QVERIFY(!account.logData().sent);
        QVERIFY(!account.hangupIfUsed());
        QCOMPARE(account.billingType(), 0);
        QCOMPARE(account.period(), 0);
        QCOMPARE(account.peakTime(0), QTime(8, 0, 0));
        QCOMPARE(account.peakTime(1), QTime(18, 0, 0));
        QCOMPARE(account.peakTime(2), QTime(8, 0, 0));
        QCOMPARE(account.peakTime(3), QTime(18, 0, 0));
        QCOMPARE(account.myTariffName(), QStringLiteral("(none)"));
    }

    void readsStoredValuesAfresh()
    {
        TempProfile profile;
        SettingsStore store(profile.filePath(QStringLiteral("settings.db")));
        const QString name = QStringLiteral("Home ISP");
        const AccountSettings account(store, name);
        store.writeSetting(name, QStringLiteral("2LimitHour"), QStringLiteral("1"));
        store.writeSetting(name, QStringLiteral("2LimitMinute"), QStringLiteral("30"));
        store.writeSetting(name, QStringLiteral("3LimitData"), QStringLiteral("250.5"));
        store.writeSetting(name, QStringLiteral("StartOfMonth"), QStringLiteral("15"));
        store.writeSetting(name, QStringLiteral("HangUpIfUsed"), QStringLiteral("1"));
        QCOMPARE(account.timeLimitMinutes(UsagePeriod::Monthly), 90.0);
        QCOMPARE(account.dataLimit(UsagePeriod::Total), 250.5);
        QCOMPARE(account.startOfMonth(), 15);
        QVERIFY(account.hangupIfUsed());
    }

    void readsTheCountedData_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("received");
        QTest::addColumn<bool>("sent");
        QTest::newRow("default") << QString() << true << false;
        QTest::newRow("10") << QStringLiteral("10") << true << false;
        QTest::newRow("01") << QStringLiteral("01") << false << true;
        QTest::newRow("11") << QStringLiteral("11") << true << true;
        QTest::newRow("00 reads as 10") << QStringLiteral("00") << true << false;
    }

    void readsTheCountedData()
    {
        QFETCH(QString, stored);
        QFETCH(bool, received);
        QFETCH(bool, sent);
        TempProfile profile;
        SettingsStore store(profile.filePath(QStringLiteral("settings.db")));
        store.writeSetting(QStringLiteral("Home ISP"), QStringLiteral("LogData"), stored);
        const CountedData counted = AccountSettings(store, QStringLiteral("Home ISP")).logData();
        QCOMPARE(counted.received, received);
        QCOMPARE(counted.sent, sent);
    }
};

QTEST_GUILESS_MAIN(TestAccountSettings)
#include "tst_accountsettings.moc"
