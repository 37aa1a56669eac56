// What the options store for what is typed: numbers tidied or refused, the start of month, the
// logged counters, the tariff numbering on New and Delete, and the order of a window's times.
#include "TempProfile.h"
#include "accounts/PhoneTariffs.h"
#include "base/DateTexts.h"
#include "options/AccountOptions.h"
#include "options/BillingLabels.h"
#include "options/NumberField.h"
#include "options/TariffOptions.h"
#include "options/TimeOrder.h"
#include "storage/SettingsStore.h"

#include <QLocale>
#include <QTest>

using namespace taviro;
using namespace Qt::StringLiterals;

class TestOptionsEdits : public QObject
{
    Q_OBJECT

private:
    // Both are made fresh in init, so nothing stored by one test reaches the next.
    std::unique_ptr<TempProfile> m_profile;
    std::unique_ptr<SettingsStore> m_store;

    // A missing setting reads as "<unset>", which tells an absent key apart from an empty stored
    // value.
    QString stored(const QString& section, const QString& name) const
    {
        return m_store->readSetting(section, name, u"<unset>"_s);
    }

    // Tariffs are written straight through PhoneTariffs, so a TariffOptions built afterwards reads
    // them from the store.
    void addTariff(const QString& name, double flagfall)
    {
        PhoneTariff tariff;
        tariff.name = name;
        tariff.flagfall = flagfall;
        PhoneTariffs(*m_store).add(tariff);
    }

private slots:
    // The en_US locale sets the "$" symbol, the "7:00:00 AM" time form and the point as decimal
    // mark.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void init()
    {
        m_profile = std::make_unique<TempProfile>();
        m_store = std::make_unique<SettingsStore>(m_profile->filePath(u"settings.db"_s));
    }

    // The store goes before the profile whose file it was opened on.
    void cleanup()
    {
        m_store.reset();
        m_profile.reset();
    }

    // Each row is tidied with 2 as the value already held, which is what every refused row shows.
    void typedNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("value");

        // Refused entries show the value kept, 2.
        QTest::newRow("1.50") << u"1.50"_s << true << u"1.5"_s << 1.5;
        // Zero is accepted as 0 but shown as an empty field, the same as blank input.
        QTest::newRow("zero shows empty") << u"0"_s << true << QString() << 0.0;
        QTest::newRow("empty is none") << u"  "_s << true << QString() << 0.0;
        // Leading spaces are skipped and the digits before the letters are kept.
        QTest::newRow("leading number") << u" 12abc"_s << true << u"12"_s << 12.0;
        QTest::newRow("point first") << u".5"_s << true << u"0.5"_s << 0.5;
        QTest::newRow("letters") << u"abc"_s << false << u"2"_s << 0.0;
        // A leading point is accepted but a leading comma is not.
        QTest::newRow("comma first") << u",5"_s << false << u"2"_s << 0.0;
        QTest::newRow("negative") << u"-3"_s << false << u"2"_s << 0.0;
        // 1e9 is accepted; values from about 1e20 upward, and inf and NaN, are refused.
        QTest::newRow("largest") << u"1e9"_s << true << u"1000000000"_s << 1e9;
        QTest::newRow("hours past any count") << u"99999999999999999999"_s << false << u"2"_s << 0.0;
        QTest::newRow("megabytes past any count") << u"1e30"_s << false << u"2"_s << 0.0;
        QTest::newRow("beyond a double") << u"1e400"_s << false << u"2"_s << 0.0;
        QTest::newRow("inf") << u"inf"_s << false << u"2"_s << 0.0;
        QTest::newRow("nan") << u"NaN"_s << false << u"2"_s << 0.0;
    }

    void typedNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, shown);
        QFETCH(double, value);

        const NumberField::Result result = NumberField::tidy(typed, 2);
        QCOMPARE(result.accepted, accepted);
        QCOMPARE(result.shown, shown);
        // A refused entry always has a message, and an accepted one never does.
        QCOMPARE(result.message.isEmpty(), accepted);
        // The value column is checked only for accepted rows.
        if (accepted) {
            QCOMPARE(result.value, value);
        }
    }

    void accountNumbersAreStoredOrKept()
    {
        AccountOptions account(*m_store, u"Home ISP"_s);
        // The slot number is joined to the stored name, so LimitHour with slot 2 is kept as
        // 2LimitHour, tidied to 1.5.
        QCOMPARE(account.setNumber(AccountOptions::Number::LimitHour, 2, u"1.50"_s).shown, u"1.5"_s);
        QCOMPARE(stored(u"Home ISP"_s, u"2LimitHour"_s), u"1.5"_s);
        QCOMPARE(account.shownNumber(AccountOptions::Number::LimitHour, 2), u"1.5"_s);

        // A refused entry leaves the stored 1.5 in place and shows it again.
        const NumberField::Result refused = account.setNumber(AccountOptions::Number::LimitHour, 2, u"abc"_s);
        QVERIFY(!refused.accepted);
        QCOMPARE(refused.shown, u"1.5"_s);
        QCOMPARE(stored(u"Home ISP"_s, u"2LimitHour"_s), u"1.5"_s);

        QVERIFY(!account.setNumber(AccountOptions::Number::PeakRate, 3, u"-1"_s).accepted);
        QCOMPARE(stored(u"Home ISP"_s, u"3PeakRate"_s), u"<unset>"_s);

        // Empty text for Excess is accepted and stored as "0" under the plain name.
        QVERIFY(account.setNumber(AccountOptions::Number::Excess, 0, QString()).accepted);
        QCOMPARE(stored(u"Home ISP"_s, u"Excess"_s), u"0"_s);
        // The warning margin shows its default until one is stored.
        QCOMPARE(account.shownNumber(AccountOptions::Number::WarnMeTime), u"5"_s);
    }

    void startOfMonth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::newRow("1") << u"1"_s << u"1"_s;
        QTest::newRow("31") << u"31"_s << u"31"_s;
        // Days outside 1 to 31, and text that is not a number, store nothing and show 1.
        QTest::newRow("0") << u"0"_s << u"<unset>"_s;
        QTest::newRow("32") << u"32"_s << u"<unset>"_s;
        QTest::newRow("letters") << u"x"_s << u"<unset>"_s;
    }

    void startOfMonth()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        AccountOptions account(*m_store, u"Home ISP"_s);
        const NumberField::Result result = account.setStartOfMonth(text);
        QCOMPARE(this->stored(u"Home ISP"_s, u"StartOfMonth"_s), stored);
        QCOMPARE(result.accepted, stored != u"<unset>"_s);
        if (!result.accepted) {
            QCOMPARE(result.message, AccountOptions::startOfMonthMessage());
            QCOMPARE(result.shown, u"1"_s);
        }
    }

    void logDataBothClearedIsStoredAsTwoZeros()
    {
        AccountOptions account(*m_store, u"Home ISP"_s);
        // Clearing both is stored as "00", but reading it back turns on the received counter, so
        // logData never reports both off.
        account.setLogData(false, false);
        QCOMPARE(stored(u"Home ISP"_s, u"LogData"_s), u"00"_s);
        // Read back as received only.
        QVERIFY(account.logData().received);
        QVERIFY(!account.logData().sent);
        // The two digits follow the argument order, so false then true is stored as "01".
        account.setLogData(false, true);
        QCOMPARE(stored(u"Home ISP"_s, u"LogData"_s), u"01"_s);
    }

    void peakTimesAreStoredInTheLocaleForm()
    {
        AccountOptions account(*m_store, u"Home ISP"_s);
        account.setPeakTime(1, QTime(7, 0));
        // Times are written in the locale's long form and read back to the same QTime.
        QCOMPARE(stored(u"Home ISP"_s, u"1PeakTime"_s), u"7:00:00 AM"_s);
        QCOMPARE(account.peakTime(1), QTime(7, 0));
        // With nothing stored for slot 0, the peak time reads as 8:00.
        QCOMPARE(account.peakTime(0), QTime(8, 0));
    }

    void newTariffTakesTheNextNumber()
    {
        addTariff(u"A"_s, 1);
        addTariff(u"B"_s, 2);
        TariffOptions tariffs(*m_store);
        // Tariffs 0 and 1 already exist, so the new one takes number 2 and the count becomes 3.
        QCOMPARE(tariffs.add(u"Home"_s).number, std::optional<int>(2));
        QCOMPARE(stored(u"Options"_s, u"TariffName2"_s), u"Home"_s);
        QCOMPARE(stored(u"Options"_s, u"TariffCount"_s), u"3"_s);

        // Names that are empty or only spaces are refused with a message and no number, leaving
        // the count at 3.
        for (const QString& blank : {QString(), u"   "_s}) {
            const TariffOptions::Added refused = tariffs.add(blank);
            QVERIFY(!refused.number);
            QCOMPARE(refused.message, TariffOptions::blankNameMessage());
        }
        QCOMPARE(tariffs.count(), 3);
    }

    void deletingTheMiddleTariffMovesTheLastDown()
    {
        addTariff(u"First"_s, 1);
        addTariff(u"Middle"_s, 2);
        addTariff(u"Last"_s, 3);
        TariffOptions tariffs(*m_store);
        tariffs.setPeakTime(2, 5, QTime(17, 0));
        tariffs.setRate(2, 6, u"0.25"_s);

        // Removing tariff 1 moves the last tariff, with its flagfall, peak times and rates, down
        // into slot 1 and clears the slot-2 keys.
        tariffs.remove(1);
        QCOMPARE(tariffs.listed(), QStringList({u"First"_s, u"Last"_s}));
        QCOMPARE(tariffs.shownFlagfall(0), u"1"_s);
        QCOMPARE(tariffs.shownFlagfall(1), u"3"_s);
        QCOMPARE(tariffs.peakTime(1, 5), QTime(17, 0));
        QCOMPARE(tariffs.shownRate(1, 6), u"0.25"_s);
        QCOMPARE(stored(u"Options"_s, u"TariffName2"_s), u"<unset>"_s);
        QCOMPARE(stored(u"Options"_s, u"TariffCount"_s), u"2"_s);
    }

    void sharedNamesAreToldApart()
    {
        addTariff(u"Home"_s, 1);
        addTariff(u"Work"_s, 1);
        addTariff(u"Home"_s, 2);
        TariffOptions tariffs(*m_store);
        const QStringList listed = tariffs.listed();
        QCOMPARE(listed.size(), 3);
        QCOMPARE(listed.at(1), u"Work"_s);
        // Tariffs with the same name get different list entries that both begin with the name.
        QVERIFY(listed.at(0) != listed.at(2));
        QVERIFY(listed.at(0).startsWith(u"Home"_s) && listed.at(2).startsWith(u"Home"_s));
        // Choices start with "(none)" and list each distinct name once.
        QCOMPARE(tariffs.choices(), QStringList({u"(none)"_s, u"Home"_s, u"Work"_s}));
    }

    void tariffNumbersRefuseNegatives()
    {
        addTariff(u"Home"_s, 0.25);
        TariffOptions tariffs(*m_store);
        // A refused flagfall keeps 0.25; an accepted "0.30" is stored tidied as 0.3.
        QVERIFY(!tariffs.setFlagfall(0, u"-1"_s).accepted);
        QCOMPARE(tariffs.shownFlagfall(0), u"0.25"_s);
        QVERIFY(tariffs.setFlagfall(0, u"0.30"_s).accepted);
        QCOMPARE(stored(u"Options"_s, u"TariffFlagfall0"_s), u"0.3"_s);
    }

    void finishMustComeAfterStart_data()
    {
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("finish");
        QTest::addColumn<bool>("warned");
        QTest::newRow("before") << QTime(8, 0) << QTime(7, 0) << true;
        QTest::newRow("equal") << QTime(8, 0) << QTime(8, 0) << true;
        // Times are compared to the whole second, so 100 ms and 900 ms past 8:00 count as equal
        // and are warned about.
        QTest::newRow("equal to the second") << QTime(8, 0, 0, 100) << QTime(8, 0, 0, 900) << true;
        QTest::newRow("after") << QTime(8, 0) << QTime(8, 0, 1) << false;
    }

    void finishMustComeAfterStart()
    {
        QFETCH(QTime, start);
        QFETCH(QTime, finish);
        QFETCH(bool, warned);
        QCOMPARE(TimeOrder::finishNotAfterStart(start, finish), warned);
    }

    void billingCaptionsFollowTheMethod()
    {
        QCOMPARE(BillingLabels::currencySymbol(), u"$"_s);
        // periodCaptions gives a list that can be empty, and indexing it assumes the method has
        // period captions.
        QCOMPARE((*BillingLabels::periodCaptions(BillingLabels::PeriodByData, u"$"_s))[1],
                 u"Free Megabytes (per period):  "_s);
        QCOMPARE((*BillingLabels::periodCaptions(BillingLabels::PeriodByTime, u"$"_s))[2],
                 u"Cost for Excess Hours: $"_s);
        // Peak-by-time billing has no period captions.
        QVERIFY(!BillingLabels::periodCaptions(BillingLabels::PeakByTime, u"$"_s));
        // The currency symbol passed in is built into the rate caption.
        QCOMPARE(BillingLabels::rateCaptions(u"$"_s, true)[1], u"Off-Peak Rate ($/min): "_s);
    }
};

QTEST_GUILESS_MAIN(TestOptionsEdits)
#include "tst_optionsedits.moc"
