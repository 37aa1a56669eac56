/*
 * Checks when the offer to import a profile asks the user, what it runs after a yes, and what it
 * remembers afterwards. Each test gets a fresh temporary profile, settings store and private bus
 * from init, and cleanup tears them down. A test that needs the service present calls
 * registerService, which claims ServiceImportOffer::ServiceName on that bus. ScriptedPrompts plays
 * the user: answers are queued before offer is called, and every message shown is recorded for the
 * checks.
 */
#include "PrivateBus.h"
#include "ScriptedPrompts.h"
#include "TempProfile.h"
#include "app/ServiceImportOffer.h"
#include "storage/SettingsStore.h"
#include "storage/settings/OptionsSettings.h"

#include <QDBusConnectionInterface>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace taviro;

// The offer to move a profile into the system service, with the service's name on a bus of the
// test's own and stand-ins for pkexec that succeed or fail.
class ServiceImportOfferTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void asksOnlyWhenTheServiceRunsAndTheLogHasRows();
    void importsThroughTheCommandOnYes();
    void notNowIsRemembered();
    void aFailedImportIsOfferedAgain();

private:
    void registerService();

    std::unique_ptr<TempProfile> m_profile;
    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<SettingsStore> m_settings;
    ScriptedPrompts m_prompts;
};

// The bus must start before any test reaches m_bus->bus(); a failed start fails the test with the
// reason it reported. Clearing the prompts drops answers and messages left over from the previous
// test.
void ServiceImportOfferTest::init()
{
    m_profile = std::make_unique<TempProfile>();
    m_settings = std::make_unique<SettingsStore>();
    m_bus = std::make_unique<PrivateBus>();
    QString problem;
    QVERIFY2(m_bus->start(&problem), qPrintable(problem));
    m_prompts.clear();
}

void ServiceImportOfferTest::cleanup()
{
    // The named connection is dropped while its bus still exists. connectToBus returns an existing
    // connection that has the same name, so without this the next test's registerService would get
    // a connection to a bus that is gone.
    QDBusConnection::disconnectFromBus(QStringLiteral("service"));
    m_bus.reset();
    m_settings.reset();
    m_profile.reset();
}

void ServiceImportOfferTest::registerService()
{
    // A second connection owns the name, so the offer finds it held by another peer on the bus
    // rather than by its own connection.
    QDBusConnection service = QDBusConnection::connectToBus(m_bus->address(), QStringLiteral("service"));
    QVERIFY(service.isConnected());
    QVERIFY(service.registerService(ServiceImportOffer::ServiceName));
}

void ServiceImportOfferTest::asksOnlyWhenTheServiceRunsAndTheLogHasRows()
{
    ServiceImportOffer offer(*m_settings, m_prompts, m_bus->bus(), {QStringLiteral("/bin/true")});
    // The row check counts its calls, so the test can tell whether the offer looked at the log at
    // all.
    int rowChecks = 0;
    // offer returns true only when it started an import; here no service is registered, so it does
    // not ask.
    QVERIFY(!offer.offer(m_profile->path(), [&rowChecks] { return ++rowChecks, true; }));
    // Without a service the log is not even looked at.
    QCOMPARE(rowChecks, 0);
    registerService();
    // With the service present but an empty log there is still no question, and nothing is stored
    // as answered, so a later start can still ask.
    QVERIFY(!offer.offer(m_profile->path(), [] { return false; }));
    QVERIFY(m_prompts.messages().isEmpty());
    QVERIFY(!OptionsSettings(*m_settings).serviceImportAnswered());
}

void ServiceImportOfferTest::importsThroughTheCommandOnYes()
{
    registerService();
    // echo prints its arguments, and the last message shown holds what the command printed, so the
    // test sees exactly what was passed.
    ServiceImportOffer offer(*m_settings, m_prompts, m_bus->bus(),
                             {QStringLiteral("/bin/echo"), QStringLiteral("--system")});
    QSignalSpy finished(&offer, &ServiceImportOffer::finished);
    m_prompts.queueAnswer(MessageAnswer::Yes);
    QVERIFY(offer.offer(m_profile->path(), [] { return true; }));
    // The import finishes later; the first argument of finished tells whether it succeeded.
    QVERIFY(finished.wait(30'000));
    QCOMPARE(finished.first().first().toBool(), true);
    QCOMPARE(m_prompts.messages().size(), 2);
    QVERIFY(m_prompts.messages().first().text.contains(u"administrator"));
    // The profile folder goes to the command as an argument of its own.
    QCOMPARE(m_prompts.messages().last().text, QStringLiteral("--system ") + m_profile->path());
    QVERIFY(OptionsSettings(*m_settings).serviceImportAnswered());
    // Once an import has succeeded, the question counts as answered and the offer is not made
    // again.
    QVERIFY(!offer.offer(m_profile->path(), [] { return true; }));
}

void ServiceImportOfferTest::notNowIsRemembered()
{
    registerService();
    ServiceImportOffer offer(*m_settings, m_prompts, m_bus->bus(), {QStringLiteral("/bin/true")});
    m_prompts.queueAnswer(MessageAnswer::No);
    // Answering No starts nothing, and only the question was shown.
    QVERIFY(!offer.offer(m_profile->path(), [] { return true; }));
    QCOMPARE(m_prompts.messages().size(), 1);
    // Asked once: not again, not even by the next start of the program.
    SettingsStore again;
    ServiceImportOffer next(again, m_prompts, m_bus->bus(), {QStringLiteral("/bin/true")});
    QVERIFY(!next.offer(m_profile->path(), [] { return true; }));
    QCOMPARE(m_prompts.messages().size(), 1);
}

void ServiceImportOfferTest::aFailedImportIsOfferedAgain()
{
    registerService();
    // As pkexec ends when the administrator's password is not given.
    ServiceImportOffer offer(*m_settings, m_prompts, m_bus->bus(), {QStringLiteral("/bin/false")});
    QSignalSpy finished(&offer, &ServiceImportOffer::finished);
    m_prompts.queueAnswer(MessageAnswer::Yes);
    // The queued Yes makes the offer run the failing command.
    QVERIFY(offer.offer(m_profile->path(), [] { return true; }));
    QVERIFY(finished.wait(30'000));
    // The failure is reported as false, shown as a warning with the exclamation icon, and leaves
    // the question unanswered.
    QCOMPARE(finished.first().first().toBool(), false);
    QCOMPARE(m_prompts.messages().last().icon, MessageIcon::Exclamation);
    QVERIFY(!OptionsSettings(*m_settings).serviceImportAnswered());
    m_prompts.queueAnswer(MessageAnswer::No);
    // Because it is still unanswered, the next offer asks again: question, warning and question
    // make three messages.
    QVERIFY(!offer.offer(m_profile->path(), [] { return true; }));
    QCOMPARE(m_prompts.messages().size(), 3);
}

QTEST_GUILESS_MAIN(ServiceImportOfferTest)
#include "tst_serviceimportoffer.moc"
