/*
 * Tests the usage limit dialog through UsageLimitAsker and UsageLimitPrompt: its texts, buttons
 * and flags, the Continue and Disconnect answers, the countdown from 30, Esc, a close and a lost
 * line, refusal of a second request while one is open, and a main window sent to the tray. ask and
 * showUsageLimit do not return until there is an answer. Each test therefore schedules its actions
 * first with whenOpen, whose polling timer acts on the dialog while that call waits.
 */
#include "limits/UsageLimitAsker.h"
#include "limits/UsageLimitDialog.h"
#include "main/MainWindow.h"
#include "qtprompts/QtPrompts.h"

#include "session/UsageLimitPrompt.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace taviro;

namespace {

// Runs `work` once the limit dialog is up, as a person would act on it.
void whenOpen(UsageLimitAsker& asker, std::function<void(UsageLimitDialog&)> work)
{
    // The timer has no parent: it keeps polling until it finds the dialog and then removes itself.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &asker, work] {
        UsageLimitDialog* dialog = asker.openDialog();
        if (dialog && dialog->isVisible()) {
            // deleteLater rather than delete, because the timer's own slot is running; it is
            // stopped before work so that a nested ask inside work cannot fire the slot again.
            poll->deleteLater();
            poll->stop();
            work(*dialog);
        }
    });
    // It must be started before ask, whose wait then runs its 5 ms ticks.
    poll->start(5);
}

QString textOf(UsageLimitDialog& dialog, const char* name)
{
    return dialog.findChild<QLabel*>(QLatin1StringView(name))->text();
}

QPushButton* button(UsageLimitDialog& dialog, const char* name)
{
    return dialog.findChild<QPushButton*>(QLatin1StringView(name));
}

// countdown defaults to false, so requests built here show no countdown line, as the hidden
// lblMsg_2 check expects.
UsageLimitRequest request(const QString& title, const QString& message, bool countdown = false)
{
    UsageLimitRequest request;
    request.title = title;
    request.message = message;
    request.countdown = countdown;
    return request;
}

} // namespace

class TestUsageLimitDialog : public QObject
{
    Q_OBJECT

private slots:
    void showsTheWarningAndTakesTheChoice_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<UsageLimitAnswer>("answer");
        QTest::newRow("warning, Continue")
            << QStringLiteral("Time Limit Warning")
            << QStringLiteral("You have less than 5 minutes online until you reach your Daily Time Limit!")
            << QStringLiteral("cmdUsage_0") << UsageLimitAnswer::Continue;
        QTest::newRow("exceeded, Disconnect") << QStringLiteral("Data Limit Exceeded")
                                              << QStringLiteral("You have exceeded your Monthly Data Limit!")
                                              << QStringLiteral("cmdUsage_1") << UsageLimitAnswer::Disconnect;
    }

    void showsTheWarningAndTakesTheChoice()
    {
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, pressed);
        QFETCH(UsageLimitAnswer, answer);
        UsageLimitAsker asker;
        bool checked = false;
        whenOpen(asker, [&](UsageLimitDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Taviro Usage Limit"));
            QCOMPARE(textOf(dialog, "lblMsg_0"), title);
            QCOMPARE(textOf(dialog, "lblMsg_1"), message);
            QVERIFY(!dialog.findChild<QLabel*>(QStringLiteral("lblMsg_2"))->isVisible());
            QCOMPARE(button(dialog, "cmdUsage_0")->text(), QStringLiteral("&Continue"));
            QCOMPARE(button(dialog, "cmdUsage_1")->text(), QStringLiteral("&Disconnect"));
            // Continue is the default button, and the dialog stays on top with no close button in
            // its frame.
            QVERIFY(button(dialog, "cmdUsage_0")->isDefault());
            QVERIFY(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            QVERIFY(!dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
            checked = true;
            button(dialog, pressed.toLatin1().constData())->click();
        });
        // ask returns only after the click made in whenOpen, with the pressed button's answer;
        // after it, no dialog is left open.
        QCOMPARE(asker.ask(request(title, message)), answer);
        QVERIFY(checked);
        QVERIFY(!asker.openDialog());
    }

    // The countdown runs to 0 and answers Disconnect, which hangs up the connection still up; a
    // connection that goes during the countdown closes it at the next second without a hang-up.
    void theCountdownAnswersByItself_data()
    {
        QTest::addColumn<int>("dropAfter");
        QTest::addColumn<int>("lastShown");
        QTest::addColumn<int>("hangUps");
        // In "runs out", dropAfter -1 never matches, so the label goes from 30 to 1 and the
        // connection is hung up once; in "connection drops", the line goes as 27 appears, and the
        // next second closes the dialog without a hang-up.
        QTest::newRow("runs out") << -1 << 1 << 1;
        QTest::newRow("connection drops") << 3 << 27 << 0;
    }

    void theCountdownAnswersByItself()
    {
        QFETCH(int, dropAfter);
        QFETCH(int, lastShown);
        QFETCH(int, hangUps);
        bool online = true;
        QtPrompts prompts;
        // A short second length lets the countdown from 30 run through within the test.
        prompts.limitAsker().setSecondLength(10);
        int hungUp = 0;
        UsageLimitPrompt prompt([&] { return online; }, prompts, [&] { ++hungUp; });
        QStringList shown;
        whenOpen(prompts.limitAsker(), [&](UsageLimitDialog& dialog) {
            auto* countdown = dialog.findChild<QLabel*>(QStringLiteral("lblMsg_2"));
            QVERIFY(countdown->isVisible());
            shown.append(countdown->text());
            // Parented to the dialog and ticking every 1 ms, it records each new countdown text.
            auto* watch = new QTimer(&dialog);
            connect(watch, &QTimer::timeout, &dialog, [&, countdown] {
                if (shown.last() != countdown->text()) {
                    shown.append(countdown->text());
                    // shown.size() - 1 counts the changes since the first text, so dropAfter 3
                    // turns the line off once "27" has been recorded.
                    if (shown.size() - 1 == dropAfter) {
                        online = false;
                    }
                }
            });
            watch->start(1);
        });
        const std::optional<UsageLimitAnswer> answer =
            prompt.showUsageLimit(QStringLiteral("User Limit"), QStringLiteral("Over"), true, true);
        // Both rows answer Disconnect, one because the countdown ran out and one because the line
        // went.
        QCOMPARE(answer, UsageLimitAnswer::Disconnect);
        QCOMPARE(shown.first(), QStringLiteral("30 Seconds Until Disconnection"));
        QCOMPARE(shown.value(1), QStringLiteral("29 Seconds Until Disconnection"));
        QCOMPARE(shown.last(), QStringLiteral("%1 Seconds Until Disconnection").arg(lastShown));
        QCOMPARE(hungUp, hangUps);
    }

    // Esc and a close by the window manager answer Continue; a line that goes closes the warning,
    // which then hangs up nothing.
    void answeredWithoutItsButtons_data()
    {
        QTest::addColumn<QString>("act");
        QTest::addColumn<UsageLimitAnswer>("answer");
        QTest::newRow("Esc") << QStringLiteral("escape") << UsageLimitAnswer::Continue;
        QTest::newRow("closed") << QStringLiteral("close") << UsageLimitAnswer::Continue;
        QTest::newRow("the line goes") << QStringLiteral("hang up") << UsageLimitAnswer::Disconnect;
    }

    void answeredWithoutItsButtons()
    {
        QFETCH(QString, act);
        QFETCH(UsageLimitAnswer, answer);
        bool online = true;
        QtPrompts prompts;
        prompts.limitAsker().setSecondLength(10);
        int hungUp = 0;
        UsageLimitPrompt prompt([&] { return online; }, prompts, [&] { ++hungUp; });
        whenOpen(prompts.limitAsker(), [&](UsageLimitDialog& dialog) {
            if (act == QLatin1String("escape")) {
                QTest::keyClick(&dialog, Qt::Key_Escape);
            } else if (act == QLatin1String("close")) {
                dialog.close();
            } else {
                // Only the online flag changes; the prompt must notice by itself that the line has
                // gone and close the warning.
                online = false;
            }
        });
        QCOMPARE(prompt.showUsageLimit(QStringLiteral("Data Limit Exceeded"),
                                       QStringLiteral("You have exceeded your Daily Data Limit!"), false,
                                       true),
                 answer);
        // No row hangs up: Continue needs no hang-up, and the Disconnect came from a line that was
        // already gone.
        QCOMPARE(hungUp, 0);
        QVERIFY(!prompts.limitAsker().openDialog());
    }

    void aRequestWhileOneIsOpenIsNotShown()
    {
        UsageLimitAsker asker;
        // It starts as Disconnect, so nullopt afterwards shows that the nested ask set it, not
        // that it was left unchanged.
        std::optional<UsageLimitAnswer> second = UsageLimitAnswer::Disconnect;
        UsageLimitDialog* first = nullptr;
        whenOpen(asker, [&](UsageLimitDialog& dialog) {
            first = &dialog;
            // Asked from inside the first dialog, it returns at once with no answer, and the first
            // dialog stays open and visible.
            second = asker.ask(request(QStringLiteral("Second"), QStringLiteral("Second")));
            QCOMPARE(asker.openDialog(), &dialog);
            QVERIFY(dialog.isVisible());
            button(dialog, "cmdUsage_0")->click();
        });
        QCOMPARE(asker.ask(request(QStringLiteral("First"), QStringLiteral("First"))),
                 UsageLimitAnswer::Continue);
        QVERIFY(first);
        QCOMPARE(second, std::nullopt);
    }

    void aWindowInTheTrayComesBackForTheDialogAndGoesBack()
    {
        MainWindow window;
        window.minimiseToTray();
        QTRY_VERIFY(window.isMinimized());
        // The asker gets the minimised window as parent and must bring it back while its dialog is
        // up.
        UsageLimitAsker asker(&window);
        bool shownMeanwhile = false;
        whenOpen(asker, [&](UsageLimitDialog& dialog) {
            // Checked while the dialog is up: the window is visible and no longer minimised, and
            // the dialog is its child.
            shownMeanwhile = window.isVisible() && !window.isMinimized();
            QCOMPARE(dialog.parentWidget(), &window);
            button(dialog, "cmdUsage_0")->click();
        });
        asker.ask(request(QStringLiteral("Time Limit Warning"), QStringLiteral("Soon")));
        QVERIFY(shownMeanwhile);
        // After the answer, the window goes back to being minimised.
        QTRY_VERIFY(window.isMinimized());

        // A window on the screen stays there.
        window.restoreMainWindow();
        QTRY_VERIFY(!window.isMinimized());
        whenOpen(asker, [&](UsageLimitDialog& dialog) { button(dialog, "cmdUsage_0")->click(); });
        asker.ask(request(QStringLiteral("Time Limit Warning"), QStringLiteral("Soon")));
        QVERIFY(!window.isMinimized());
    }
};

QTEST_MAIN(TestUsageLimitDialog)
#include "tst_usagelimitdialog.moc"
