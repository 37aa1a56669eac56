/*
 * Tests how prompts answer when nobody is there to ask, and how ErrorReporter handles a failing
 * step. HeadlessPrompts is expected to return a cautious answer for each button set, or a
 * message's own safeAnswer when one is set, and to return no text at all. ErrorReporter::guard
 * runs a callable and returns false when it throws. It reports the failure through ScriptedPrompts
 * and counts repair callbacks, so repeats can be checked.
 */
#include "ScriptedPrompts.h"
#include "prompts/ErrorReporter.h"
#include "prompts/HeadlessPrompts.h"

#include <QTest>

#include <stdexcept>

using namespace taviro;

class TestPrompts : public QObject
{
    Q_OBJECT

private slots:
    void takesTheSafeAnswerWhenNobodyAsks_data()
    {
        // Each expected answer takes no action: Cancel where it is offered, otherwise No, and Ok
        // when it is the only button.
        QTest::addColumn<MessageButtons>("buttons");
        QTest::addColumn<MessageAnswer>("answer");
        QTest::newRow("OK") << MessageButtons::Ok << MessageAnswer::Ok;
        QTest::newRow("OK, Cancel") << MessageButtons::OkCancel << MessageAnswer::Cancel;
        QTest::newRow("Yes, No") << MessageButtons::YesNo << MessageAnswer::No;
        QTest::newRow("Yes, No, Cancel") << MessageButtons::YesNoCancel << MessageAnswer::Cancel;
    }

    void takesTheSafeAnswerWhenNobodyAsks()
    {
        QFETCH(MessageButtons, buttons);
        QFETCH(MessageAnswer, answer);
        HeadlessPrompts headless;
        QCOMPARE(
            headless.showMessage(PromptMessage(QStringLiteral("Go on?"), MessageIcon::Question, buttons)),
            answer);
        // A text request with nobody to type returns an empty optional, not an empty string.
        QCOMPARE(headless.askText(TextRequest(QStringLiteral("Name?"))), std::nullopt);
        PromptMessage overridden(QStringLiteral("Go on?"), MessageIcon::Question, buttons);
        // A message's own safeAnswer replaces the answer that would be picked from its buttons.
        overridden.safeAnswer = MessageAnswer::Yes;
        QCOMPARE(headless.showMessage(overridden), MessageAnswer::Yes);
    }

    void reportsEachFailureOnceWithTheCallersMessage()
    {
        ScriptedPrompts prompts;
        int repairs = 0;
        ErrorReporter reporter(prompts, [&repairs] { ++repairs; });
        const auto failing = [] {
            throw std::runtime_error("disk on fire");
        };
        // The same failure twice in a row is shown only once, and the repair callback runs only
        // once.
        QVERIFY(!reporter.guard(QStringLiteral("Step"), QStringLiteral("Check the log."), true, failing));
        QVERIFY(!reporter.guard(QStringLiteral("Step"), QStringLiteral("Check the log."), true, failing));
        QCOMPARE(prompts.errorReports(), 1);
        QCOMPARE(repairs, 1);
        // The shown text puts an error number, the step name and the exception's what() into a
        // fixed sentence, then adds the caller's advice after a blank line.
        QCOMPARE(prompts.messages().constFirst().text,
                 QStringLiteral(
                     "An unexpected error has occured in Taviro.  If the problem persists, please contact "
                     "Technical Support (Error #1 occured in Step: disk on fire). \n\nCheck the log."));
        QCOMPARE(prompts.messages().constFirst().icon, MessageIcon::Exclamation);

        QVERIFY(reporter.guard(QStringLiteral("Step"), QString(), true, [] {}));
        // After a successful guard, a new failure is reported again (the second report), while the
        // repair count stays at one.
        QVERIFY(!reporter.guard(QStringLiteral("Step"), QStringLiteral("Again."), false, failing));
        QCOMPARE(prompts.errorReports(), 2);
        QCOMPARE(repairs, 1);
    }
};

QTEST_GUILESS_MAIN(TestPrompts)
#include "tst_prompts.moc"
