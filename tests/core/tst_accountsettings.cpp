/*
 * Tests how per-account settings are read from and written to one settings database in a temporary
 * profile. Each test opens a SettingsStore on a fresh file and writes raw named values, either
 * directly or through AccountOptions. It then reads them back through AccountSettings, which is
 * built over the store and an account name. The tests show that values written after an
 * AccountSettings is built are still seen, and that missing values fall back to fixed defaults.
 * They also show that account values stay apart from the program's own Options and Users sections,
 * even when the names match exactly, differ only by case, or carry a prefix.
 */
#include "TempProfile.h"
#include "options/AccountOptions.h"
#include "storage/SettingsStore.h"
#include "storage/settings/AccountSettings.h"
#include "storage/settings/UsersSettings.h"

#include <QTest>

using namespace taviro;

class TestAccountSettings : public QObject
{
    Q_OBJECT

private slots:
    // With nothing stored for the account, each getter checked here returns its default. Limits
    // are zero for all four periods, the warning is five minutes, only received data is counted,
    // and the peak-time slots alternate between 8:00 and 18:00.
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

    // The account object is built before the values are written, so these checks pass only if each
    // getter reads the store when it is called. A key's leading digit picks the period in the
    // order Session, Daily, Monthly, Total. So 2LimitHour 1 and 2LimitMinute 30 give 90.0 minutes
    // for Monthly, and 3LimitData gives the Total data limit.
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

    // LogData holds two flag characters, received then sent. An empty value and the all-off value
    // 00 both read as received only, so neither leaves nothing counted.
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
        // The default row writes a null QString here, so it tests how an empty stored value reads.
        store.writeSetting(QStringLiteral("Home ISP"), QStringLiteral("LogData"), stored);
        const CountedData counted = AccountSettings(store, QStringLiteral("Home ISP")).logData();
        QCOMPARE(counted.received, received);
        QCOMPARE(counted.sent, sent);
    }

    // Connections may be called anything, also like the program's own sections.
    void keepsAnAccountApartFromTheProgramsSections_data()
    {
        // Account names that equal a program section exactly, or differ from it only by case, must
        // not write into that section.
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("programSection");
        QTest::newRow("Options") << QStringLiteral("Options") << QStringLiteral("Options");
        QTest::newRow("users") << QStringLiteral("users") << QStringLiteral("Users");
        QTest::newRow("OPTIONS") << QStringLiteral("OPTIONS") << QStringLiteral("Options");
    }

    void keepsAnAccountApartFromTheProgramsSections()
    {
        QFETCH(QString, account);
        QFETCH(QString, programSection);
        TempProfile profile;
        SettingsStore store(profile.filePath(QStringLiteral("settings.db")));
        // A stored password for bob gives the Users section content before the snapshots. Both
        // snapshots are taken before any account writes and compared again at the end.
        UsersSettings(store).setStoredPassword(QStringLiteral("bob"), QStringLiteral("stored form"));
        const QStringList programNames = store.listSettingNames(programSection);
        const QStringList users = UsersSettings(store).storedNames();

        AccountOptions options(store, account);
        QVERIFY(options.setNumber(AccountOptions::Number::Amount, 0, QStringLiteral("12")).accepted);
        QVERIFY(options.setNumber(AccountOptions::Number::LimitData, 3, QStringLiteral("250")).accepted);
        // Another account whose name is what the first one's section could have been.
        AccountOptions lookalike(store, QStringLiteral("Account:") + account);
        // The final reads show the first account still at 12 and the lookalike at 7, so the two
        // names keep distinct values.
        QVERIFY(lookalike.setNumber(AccountOptions::Number::Amount, 0, QStringLiteral("7")).accepted);

        QCOMPARE(store.listSettingNames(programSection), programNames);
        QCOMPARE(UsersSettings(store).storedNames(), users);
        QCOMPARE(AccountSettings(store, account).amount(), 12.0);
        QCOMPARE(AccountSettings(store, account).dataLimit(UsagePeriod::Total), 250.0);
        QCOMPARE(AccountSettings(store, QStringLiteral("Account:") + account).amount(), 7.0);
    }

    // What an earlier version stored in the shared section reads as before, until written anew.
    void readsAnAccountsValuesStoredInTheSharedSection()
    {
        TempProfile profile;
        SettingsStore store(profile.filePath(QStringLiteral("settings.db")));
        // Values written straight into the shared Options section are also read for an account
        // named options in lower case, so this fallback ignores case.
        store.writeSetting(QStringLiteral("Options"), QStringLiteral("Amount"), QStringLiteral("30"));
        store.writeSetting(QStringLiteral("Options"), QStringLiteral("StartOfMonth"), QStringLiteral("9"));
        QCOMPARE(AccountSettings(store, QStringLiteral("options")).amount(), 30.0);
        AccountOptions options(store, QStringLiteral("Options"));
        // Writing through AccountOptions stores the new amount where it takes precedence over the
        // shared 30. StartOfMonth is never rewritten, so it still reads 9 from the shared section.
        QVERIFY(options.setNumber(AccountOptions::Number::Amount, 0, QStringLiteral("45")).accepted);
        QCOMPARE(AccountSettings(store, QStringLiteral("Options")).amount(), 45.0);
        QCOMPARE(AccountSettings(store, QStringLiteral("Options")).startOfMonth(), 9);
    }
};

QTEST_GUILESS_MAIN(TestAccountSettings)
#include "tst_accountsettings.moc"
