/*
 * Checks that QtPrompts opens real message and input dialogs with the requested title, text, icon,
 * window flags and echo mode, and turns the button pressed or the dialog's outcome into a
 * MessageAnswer or an optional string. Each live-dialog test arms whenDialogOpens first and only
 * then makes the blocking prompt call, so the queued action runs inside the dialog's own event
 * loop. The tests that arm nothing use the static setNextAnswer hooks of MessageBox and InputBox,
 * which supply the answer and record the last text, title or prompt.
 */
#include "qtprompts/InputBox.h"
#include "qtprompts/MessageBox.h"
#include "qtprompts/QtPrompts.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace taviro;

namespace {

// Runs once the next modal dialog is up, on that dialog.
void whenDialogOpens(std::function<void(QWidget*)> act)
{
    // A zero-delay timer fires only once an event loop runs, which here is the modal loop of the
    // dialog that the caller opens right after arming; QTRY_VERIFY keeps processing events until
    // that dialog becomes the active modal widget, and fails the test if it never does.
    QTimer::singleShot(0, qApp, [act = std::move(act)]() mutable {
        QTRY_VERIFY(QApplication::activeModalWidget());
        act(QApplication::activeModalWidget());
    });
}

} // namespace

class TestQtPrompts : public QObject
{
    Q_OBJECT

private slots:
    void realBoxesGiveTheClickedAnswer_data()
    {
        // The button to press is stored as an int and cast back to QMessageBox::StandardButton in
        // the test body; every row presses a button that belongs to its own button set.
        QTest::addColumn<MessageButtons>("buttons");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<MessageAnswer>("expected");
        QTest::newRow("ok") << MessageButtons::Ok << int(QMessageBox::Ok) << MessageAnswer::Ok;
        QTest::newRow("ok of ok/cancel")
            << MessageButtons::OkCancel << int(QMessageBox::Ok) << MessageAnswer::Ok;
        QTest::newRow("cancel") << MessageButtons::OkCancel << int(QMessageBox::Cancel)
                                << MessageAnswer::Cancel;
        QTest::newRow("yes") << MessageButtons::YesNo << int(QMessageBox::Yes) << MessageAnswer::Yes;
        QTest::newRow("no") << MessageButtons::YesNo << int(QMessageBox::No) << MessageAnswer::No;
        QTest::newRow("cancel of three")
            << MessageButtons::YesNoCancel << int(QMessageBox::Cancel) << MessageAnswer::Cancel;
    }

    void realBoxesGiveTheClickedAnswer()
    {
        QFETCH(MessageButtons, buttons);
        QFETCH(int, clicked);
        QFETCH(MessageAnswer, expected);
        QString title;
        QString text;
        // The lambda writes into these locals by reference while showMessage is still blocked
        // inside the dialog, so they are already filled by the time the comparisons run.
        whenDialogOpens([&](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            QVERIFY(box);
            title = box->windowTitle();
            text = box->text();
            // button() returns null for a button that is not in the box, so clicked must belong to
            // the buttons being tested.
            box->button(static_cast<QMessageBox::StandardButton>(clicked))->click();
        });
        QtPrompts prompts;
        const MessageAnswer answer =
            prompts.showMessage(PromptMessage(QStringLiteral("Are you sure?"), MessageIcon::Question, buttons,
                                              QStringLiteral("Taviro - Exit?")));
        QCOMPARE(answer, expected);
        QCOMPARE(title, QStringLiteral("Taviro - Exit?"));
        QCOMPARE(text, QStringLiteral("Are you sure?"));
    }

    // An error report needs no PromptMessage; it is expected to come out as a Warning-icon box
    // with a fixed title.
    void errorReportIsAnExclamationBox()
    {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        whenDialogOpens([&](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            icon = box->icon();
            title = box->windowTitle();
            box->accept();
        });
        QtPrompts prompts;
        prompts.showErrorReport(QStringLiteral("An unexpected error has occurred in Taviro."));
        QCOMPARE(icon, QMessageBox::Warning);
        QCOMPARE(title, QStringLiteral("Taviro Error"));
    }

    void systemModalBoxStaysInFront()
    {
        bool onTop = false;
        Qt::WindowModality modality = Qt::NonModal;
        whenDialogOpens([&](QWidget* dialog) {
            // systemModal is expected to give both a stay-on-top hint and application-wide
            // modality.
            onTop = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            modality = dialog->windowModality();
            qobject_cast<QMessageBox*>(dialog)->button(QMessageBox::No)->click();
        });
        QtPrompts prompts;
        PromptMessage message(QStringLiteral("The date has changed."), MessageIcon::Question,
                              MessageButtons::YesNo);
        message.systemModal = true;
        QCOMPARE(prompts.showMessage(message), MessageAnswer::No);
        QVERIFY(onTop);
        QCOMPARE(modality, Qt::ApplicationModal);
    }

    void seamAnswersWithoutShowing()
    {
        QtPrompts prompts;
        MessageBox::setNextAnswer(QMessageBox::Yes);
        QCOMPARE(prompts.showMessage(
                     PromptMessage(QStringLiteral("Reverse?"), MessageIcon::Question, MessageButtons::YesNo)),
                 MessageAnswer::Yes);
        QCOMPARE(MessageBox::lastText(), QStringLiteral("Reverse?"));
        // No title was passed, so the default title is expected.
        QCOMPARE(MessageBox::lastTitle(), QStringLiteral("Taviro"));

        // A box that ends without one of its buttons counts as the answer that changes nothing.
        MessageBox::setNextAnswer(QMessageBox::NoButton);
        QCOMPARE(prompts.showMessage(
                     PromptMessage(QStringLiteral("Exit?"), MessageIcon::Question, MessageButtons::OkCancel)),
                 MessageAnswer::Cancel);
    }

    void secretTextIsNotShown()
    {
        QLineEdit::EchoMode echo = QLineEdit::Normal;
        whenDialogOpens([&](QWidget* dialog) {
            auto* input = qobject_cast<QInputDialog*>(dialog);
            QVERIFY(input);
            echo = input->textEchoMode();
            // Sets the typed value directly instead of simulating keystrokes; accepting the dialog
            // then returns it.
            input->setTextValue(QStringLiteral("s3cret"));
            input->accept();
        });
        QtPrompts prompts;
        TextRequest request(QStringLiteral("Supervisor password:"));
        request.secret = true;
        QCOMPARE(prompts.askText(request), std::optional<QString>(QStringLiteral("s3cret")));
        QCOMPARE(echo, QLineEdit::Password);
    }

    // A long question, as the age of obsolete records asks, wraps within the screen.
    void aLongQuestionFitsTheScreen()
    {
        int width = 0;
        whenDialogOpens([&](QWidget* dialog) {
            // frameGeometry includes the window decoration, so the whole window, not only its
            // contents, must fit within the primary screen's available width.
            width = dialog->frameGeometry().width();
            qobject_cast<QDialog*>(dialog)->reject();
        });
        QtPrompts prompts;
        prompts.askText(
            TextRequest(QStringLiteral("When obsolete records are removed, the usage data they "
                                       "contain is no longer included in usage statistics. Please "
                                       "ensure the obsolete age you select exceeds the time since "
                                       "your account(s) last rolled over to a new period.\n\nEnter "
                                       "the age (in months) records are, to be considered obsolete:"),
                        QStringLiteral("Age of Obsolete Records?")));
        QVERIFY(width > 0);
        QVERIFY2(width <= QGuiApplication::primaryScreen()->availableGeometry().width(),
                 qPrintable(QString::number(width)));
    }

    void cancelledInputGivesNothing()
    {
        // Rejecting the dialog stands for the user cancelling it.
        whenDialogOpens([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
        QtPrompts prompts;
        QCOMPARE(prompts.askText(TextRequest(QStringLiteral("Name:"))), std::nullopt);

        // With an answer queued, askText returns it straight away and the next call is made
        // without arming any dialog.
        InputBox::setNextAnswer(QStringLiteral("typed"));
        QCOMPARE(prompts.askText(TextRequest(QStringLiteral("Name:"))),
                 std::optional<QString>(QStringLiteral("typed")));
        // A queued nullopt behaves like a cancel, while the prompt is still recorded for
        // lastPrompt.
        InputBox::setNextAnswer(std::nullopt);
        QCOMPARE(prompts.askText(TextRequest(QStringLiteral("Again:"))), std::nullopt);
        QCOMPARE(InputBox::lastPrompt(), QStringLiteral("Again:"));
    }
};

// The .moc include is needed because the Q_OBJECT test class is declared in this source file.
QTEST_MAIN(TestQtPrompts)
#include "tst_qtprompts.moc"
