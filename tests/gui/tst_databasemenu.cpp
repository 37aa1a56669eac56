/*
 * Drives the database menu and the Add Missed dialog inside a whole desktop program that
 * DesktopRig builds on a fresh profile. Each test marks the profile as past its first run, so no
 * welcome comes first, and then starts the program. It then works the widgets directly: it reads
 * and triggers the menu's actions, and it fills the dialog's boxes and sends them focus-out
 * events. File dialogs are answered ahead of time through FileDialog's static seam, and the added
 * session is read back from the program's own usage log.
 */
#include "DesktopRig.h"
#include "database/DatabaseMenu.h"
#include "missed/AddMissedDialog.h"
#include "qtprompts/FileDialog.h"
#include "qtprompts/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

using namespace taviro;

class TestDatabaseMenu : public QObject
{
    Q_OBJECT

private slots:
    // US English fixes the date and time texts the dialog writes, such as the log-off text
    // compared below, whatever the machine's locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void theMenuOpensUnderItsButtonWithItsItems()
    {
        DesktopRig rig;
        rig.markNotFirstRun();
        QVERIFY(rig.startProgram());
        DatabaseMenu& menu = rig.app().databaseMenu().menu();
        QStringList captions;
        for (const QAction* action : menu.actions()) {
            // Separators are recorded as "-", so the comparison checks both the captions, with
            // their & accelerator markers, and where the groups break.
            captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        QCOMPARE(captions, (QStringList{QStringLiteral("Current Database &Location"),
                                        QStringLiteral("&Open New Database"), QStringLiteral("-"),
                                        QStringLiteral("&Backup Current Database"),
                                        QStringLiteral("&Restore and Open a Backup"),
                                        QStringLiteral("R&epair Current Database"), QStringLiteral("-"),
                                        QStringLiteral("Backup and Remove &Obsolete Records")}));
        // The tool button is found by its object name. A click must pop up this same menu, so the
        // test waits until it is visible and closes it before triggering an action.
        auto* button = rig.app().window().findChild<QToolButton*>(QStringLiteral("db"));
        QVERIFY(button->isEnabled());
        button->click();
        QTRY_VERIFY(menu.isVisible());
        menu.close();

        // A file dialog answered by the test: the open command checks and opens the chosen log.
        FileDialog::setNextAnswer(std::nullopt);
        // No file is queued as the answer, so the test checks only the title the command asked
        // with and that the log opened at start is still open.
        menu.action(DatabaseMenu::OpenNew)->trigger();
        QCOMPARE(FileDialog::lastRequest().title, QStringLiteral("Open an Taviro Database"));
        QVERIFY(rig.app().core().usageLog().isOpen());
    }

    void theDialogWorksOutTheLogOffTimeAndAddsTheSession()
    {
        DesktopRig rig;
        rig.markNotFirstRun();
        QVERIFY(rig.startProgram());
        // The dialog is parented to the main window but never shown; its boxes are set and read
        // directly.
        AddMissedDialog dialog(&rig.app().window());
        dialog.setChoices({QStringLiteral("Bobs Mobile"), QStringLiteral("Home ISP")},
                          {QStringLiteral("World")});
        // The session day is 1 March 2026. A log-on at 23:00 plus 1 h 30 m ends at 00:30 on 2
        // March, which the US format writes as "3/2/2026 12:30:00 AM".
        dialog.clear(QDate(2026, 3, 1));
        auto* hours = dialog.findChild<QLineEdit*>(QStringLiteral("txtMissed_0"));
        auto* minutes = dialog.findChild<QLineEdit*>(QStringLiteral("txtMissed_1"));
        auto* data = dialog.findChild<QLineEdit*>(QStringLiteral("txtMissed_2"));
        auto* logOff = dialog.findChild<QLineEdit*>(QStringLiteral("txtMissed_3"));
        // Log-on time of the missed session; the hours and minutes boxes below give its length.
        dialog.findChild<QTimeEdit*>(QStringLiteral("dtpMissed_1"))->setTime(QTime(23, 0));
        hours->setText(QStringLiteral("1"));
        minutes->setText(QStringLiteral("30"));
        data->setText(QString());
        // Leaving a box shows the number it was read as.
        for (QLineEdit* box : {data, minutes}) {
            // A synthetic FocusOut stands in for leaving the box, since the dialog is never shown
            // and cannot take real focus; the empty data box is then rewritten as "0".
            QFocusEvent leaving(QEvent::FocusOut);
            QApplication::sendEvent(box, &leaving);
        }
        QCOMPARE(data->text(), QStringLiteral("0"));
        // Past midnight the end names its day.
        QCOMPARE(logOff->text(), QStringLiteral("3/2/2026 12:30:00 AM"));
        QCOMPARE(dialog.findChild<QComboBox*>(QStringLiteral("cmbMissed_0"))->currentText(),
                 QStringLiteral("Bobs Mobile"));
        // The dialog's session goes through the program's missed-sessions path and is read back by
        // its date and log-on time. Its length is 1 h 30 m = 1.5 hours, and its log-off time is
        // stored without a date, as 00:30.
        QVERIFY(rig.app().core().missedSessions().add(dialog.session()));
        const std::optional<SessionRow> row =
            rig.app().core().usageLog().row({QDate(2026, 3, 1), QTime(23, 0)});
        QVERIFY(row);
        QCOMPARE(row->TotalSessionTime, 1.5);
        QCOMPARE(row->TimeLogOff, QTime(0, 30));
    }
};

// QTEST_MAIN builds a QApplication here, which the widgets need.
QTEST_MAIN(TestDatabaseMenu)
#include "tst_databasemenu.moc"
