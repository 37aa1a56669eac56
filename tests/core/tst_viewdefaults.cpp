/*
 * Checks two options kept in the settings store: the first-run welcome and the choice to show
 * detail. Each test slot gets a new temporary profile and settings database from init, and cleanup
 * releases them, so no stored option carries over from one test to the next. The tests read values
 * straight from the Options group to see what was actually written, not only what the classes
 * report.
 */
#include "ScriptedPrompts.h"
#include "TempProfile.h"
#include "app/FirstRun.h"
#include "storage/SettingsStore.h"
#include "storage/settings/ViewDefaults.h"

#include <QTest>

using namespace taviro;

class TestViewDefaults : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempProfile> m_profile;
    std::unique_ptr<SettingsStore> m_settings;

    QString option(const QString& name) const
    {
        return m_settings->readSetting(QStringLiteral("Options"), name);
    }

private slots:
    void init()
    {
        m_profile = std::make_unique<TempProfile>();
        m_settings = std::make_unique<SettingsStore>(m_profile->filePath(QStringLiteral("settings.db")));
    }

    void cleanup()
    {
        // The store is released before the profile that holds its database file.
        m_settings.reset();
        m_profile.reset();
    }

    void theFirstRunWelcomesOnce()
    {
        ScriptedPrompts prompts;
        // The call returns true when it shows the welcome and then writes NotFirstRun as "1". So
        // the second call shows nothing, returns false and adds no message.
        QVERIFY(FirstRun::showFirstRunMessage(*m_settings, prompts));
        QCOMPARE(prompts.messages().size(), 1);
        const PromptMessage& welcome = prompts.messages().first();
        QCOMPARE(welcome.text,
                 QStringLiteral(
                     "Congratulations on choosing Taviro!\n\nTo initially setup Taviro, please read the "
                     "'Inital Setup' help topic, which can be found in the Taviro help file.  In "
                     "future, Taviro will be minimised to the System Tray on startup."));
        QCOMPARE(welcome.icon, MessageIcon::Information);
        QCOMPARE(welcome.buttons, MessageButtons::Ok);
        QCOMPARE(welcome.title, QStringLiteral("Taviro"));
        QCOMPARE(option(QStringLiteral("NotFirstRun")), QStringLiteral("1"));

        QVERIFY(!FirstRun::showFirstRunMessage(*m_settings, prompts));
        QCOMPARE(prompts.messages().size(), 1);
    }

    // The stored value is read as a leading number. "0" and text with no digits count as a first
    // run, while "1" and "2x" both count as already seen.
    void aFirstRunValueIsReadAsANumber_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("firstRun");
        QTest::newRow("zero") << QStringLiteral("0") << true;
        QTest::newRow("not a number") << QStringLiteral("yes") << true;
        QTest::newRow("one") << QStringLiteral("1") << false;
        QTest::newRow("leading digits") << QStringLiteral("2x") << false;
    }

    void aFirstRunValueIsReadAsANumber()
    {
        QFETCH(QString, stored);
        QFETCH(bool, firstRun);
        m_settings->writeSetting(QStringLiteral("Options"), QStringLiteral("NotFirstRun"), stored);
        ScriptedPrompts prompts;
        QCOMPARE(FirstRun::showFirstRunMessage(*m_settings, prompts), firstRun);
        QCOMPARE(prompts.messages().size(), firstRun ? 1 : 0);
    }

    void theDetailChoiceIsKept()
    {
        ViewDefaults defaults(*m_settings);
        QVERIFY(defaults.detailShown()); // shown until the person hides it
        defaults.setDetailShown(false);
        // The choice is written as "0" or "1" under DefaultDetail, and a new ViewDefaults on the
        // same store reads it back.
        QCOMPARE(option(QStringLiteral("DefaultDetail")), QStringLiteral("0"));
        QVERIFY(!ViewDefaults(*m_settings).detailShown());
        defaults.setDetailShown(true);
        QCOMPARE(option(QStringLiteral("DefaultDetail")), QStringLiteral("1"));
        QVERIFY(ViewDefaults(*m_settings).detailShown());
    }
};

QTEST_GUILESS_MAIN(TestViewDefaults)
#include "tst_viewdefaults.moc"
