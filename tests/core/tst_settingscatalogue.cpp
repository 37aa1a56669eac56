/*
 * Checks SettingsCatalogue::defaultValue against a table of section, name and expected text, one
 * QTest row per case. The rows show that section and name match in any letter case. They show that
 * "Options" and "Users" give their own defaults and also an account's, since an account may carry
 * either name, while an account section gives no program or tariff defaults. A numbered tariff
 * name has a default only when digits end it, and an unknown name gives an empty string.
 */
#include "storage/SettingsCatalogue.h"

#include <QTest>

using namespace taviro;
using namespace Qt::StringLiterals;

class TestSettingsCatalogue : public QObject
{
    Q_OBJECT

private slots:
    // Rows are section, name, expected default; an empty QString in the last column means the
    // catalogue has no default for that pair.
    void defaults_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");

        QTest::newRow("database password") << u"Options"_s << u"DatabasePassword"_s << u"Rb8Vq-Ge"_s;
        // Same value as the row above, reached through an upper-case section and a lower-case
        // name.
        QTest::newRow("section and name in any case")
            << u"OPTIONS"_s << u"databasepassword"_s << u"Rb8Vq-Ge"_s;
        QTest::newRow("force quit") << u"Options"_s << u"ForceQuit"_s << u"false"_s;
        QTest::newRow("last removal") << u"Options"_s << u"LastRemoveObs"_s << u"01/01/1990"_s;
        QTest::newRow("chart drawn 3D") << u"Options"_s << u"DefaultChartD"_s << u"1"_s;
        QTest::newRow("mirror user") << u"Options"_s << u"BackupUser"_s << u"World"_s;
        QTest::newRow("mirror log-on") << u"Options"_s << u"BackupTimeLogOn"_s << u"12:00:00 AM"_s;
        QTest::newRow("backend") << u"Options"_s << u"ConnectionBackend"_s << u"auto"_s;
        QTest::newRow("hang-up command") << u"Options"_s << u"HangUpCommand"_s << QString();
        QTest::newRow("tariff count") << u"Options"_s << u"TariffCount"_s << u"0"_s;
        QTest::newRow("tariff name") << u"Options"_s << u"TariffName3"_s << QString();
        // Tariff numbers and slot numbers are both read from the name: "Tariff5PeakTime12" and
        // "tariff6peaktime0" give different times, so the trailing number picks the slot.
        QTest::newRow("tariff weekday finish") << u"Options"_s << u"Tariff5PeakTime12"_s << u"6:00:00 PM"_s;
        QTest::newRow("tariff weekend start") << u"Options"_s << u"tariff6peaktime0"_s << u"8:00:00 AM"_s;
        // Without a trailing number, or with letters after it, the name is not a tariff value and
        // gives an empty string.
        QTest::newRow("tariff value without a number") << u"Options"_s << u"Tariff5PeakTime"_s << QString();
        QTest::newRow("tariff value with junk after it")
            << u"Options"_s << u"Tariff5PeakTime1x"_s << QString();
        QTest::newRow("users enabled") << u"Users"_s << u"defineusers"_s << u"0"_s;

        // Any section other than the shared ones is taken as an account, so "Home ISP" gets
        // account defaults.
        QTest::newRow("start of month") << u"Home ISP"_s << u"StartOfMonth"_s << u"1"_s;
        QTest::newRow("monthly data limit") << u"Home ISP"_s << u"2LimitData"_s << u"0"_s;
        QTest::newRow("warning margin") << u"Home ISP"_s << u"WarnMeTime"_s << u"5"_s;
        QTest::newRow("counted data") << u"Home ISP"_s << u"LogData"_s << u"10"_s;
        QTest::newRow("hang-up, other spelling") << u"Home ISP"_s << u"HangUpIfUsed"_s << u"0"_s;
        QTest::newRow("weekday peak finish") << u"Home ISP"_s << u"1PeakTime"_s << u"6:00:00 PM"_s;
        QTest::newRow("weekend peak start") << u"Home ISP"_s << u"2PeakTime"_s << u"8:00:00 AM"_s;
        QTest::newRow("phone tariff") << u"Home ISP"_s << u"MyTariffName"_s << u"(none)"_s;
        // The numbered account values exist for periods 1 and 2 here but not for 4, which gives an
        // empty string.
        QTest::newRow("no period 4") << u"Home ISP"_s << u"4LimitHour"_s << QString();
        // Program and tariff values are only defaults in the shared sections; asked in an account
        // they give an empty string.
        QTest::newRow("program value in an account") << u"Home ISP"_s << u"DatabasePassword"_s << QString();
        QTest::newRow("tariff value in an account") << u"Home ISP"_s << u"TariffName0"_s << QString();
        QTest::newRow("unknown name") << u"Options"_s << u"NoSuchValue"_s << QString();

        // An account may be named like the shared sections and keeps its values there.
        QTest::newRow("account named Options") << u"Options"_s << u"WarnMeTime"_s << u"5"_s;
        // Lower-case "users" still matches and still gives account defaults.
        QTest::newRow("account named Users") << u"users"_s << u"MyTariffName"_s << u"(none)"_s;
    }

    void defaults()
    {
        QFETCH(QString, section);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(SettingsCatalogue::defaultValue(section, name), expected);
    }
};

QTEST_GUILESS_MAIN(TestSettingsCatalogue)
#include "tst_settingscatalogue.moc"
