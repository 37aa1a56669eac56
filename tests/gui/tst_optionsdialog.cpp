// The options window over the program without windows on a simulated connection: what its fields
// store and show, its billing and tariff pages, opening behind the supervisor's password, switching
// identification on; and a round trip through the desktop program, where what is set in the window
// is what the limits and the cost of the main window use after Close.
#include "DesktopRig.h"
#include "MonitorRig.h"
#include "accounts/PhoneTariffs.h"
#include "base/DateTexts.h"
#include "base/FigureTexts.h"
#include "main/MainWindow.h"
#include "net/ConnectionLayer.h"
#include "options/IdentificationSwitch.h"
#include "options/OptionsController.h"
#include "options/OptionsDialog.h"
#include "options/TimeOrder.h"
#include "qtprompts/MessageBox.h"
#include "storage/settings/UserPermissionSettings.h"
#include "users/AddUserController.h"
#include "users/AddUserDialog.h"
#include "users/DesktopSupervisorGate.h"
#include "users/LoginController.h"
#include "users/LoginDialog.h"
#include "users/UserStore.h"
#include <QGroupBox>

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

using namespace taviro;
using namespace Qt::StringLiterals;

namespace {

const QString Account = u"Home ISP"_s;

// Selects by `findText` and then emits `activated` by hand, because `setCurrentIndex` alone emits
// only `currentIndexChanged`, not the user-action signal the dialog reacts to; text that is not in
// the list gives index -1, which clears the selection and emits `activated(-1)`.
void choose(QComboBox* list, const QString& text)
{
    list->setCurrentIndex(list->findText(text));
    emit list->activated(list->currentIndex());
}

// Types as a user would: `selectAll` makes the keys overwrite the old text, an empty `text` types
// nothing so Delete removes the selection, and `editingFinished` is emitted by hand because no
// real focus change happens in the test.
void type(QLineEdit* field, const QString& text)
{
    field->selectAll();
    QTest::keyClicks(field, text);
    if (text.isEmpty()) {
        QTest::keyClick(field, Qt::Key_Delete);
    }
    emit field->editingFinished();
}

// Delivers a focus-out straight to the widget so it reacts as if the user tabbed away, without the
// window ever holding real keyboard focus.
void leave(QWidget* widget)
{
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(widget, &focusOut);
}

} // namespace

// Each test slot gets a fresh rig, main window and controllers from `init`, and `cleanup` tears
// them down again, so no stored setting, prompt or connection carries over between tests.
class TestOptionsDialog : public QObject
{
    Q_OBJECT

private:
    // Owns the simulated settings, prompts and application core; every controller below holds
    // references into it, so it must outlive them.
    std::unique_ptr<MonitorRig> m_rig;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<LoginController> m_login;
    std::unique_ptr<AddUserController> m_addUser;
    std::unique_ptr<OptionsController> m_options;
    // Counts calls of the account-list callback given to the options controller in `init`.
    int m_accountRefreshes = 0;
    // Counts calls of the help opener stub installed in `init`.
    int m_helpOpened = 0;

    template <typename T = QWidget> T* find(const QString& name)
    {
        // Looks a child up by object name in the dialog that `openDialog` returns; `findChild`
        // gives null when no child has that name and type.
        return m_options->openDialog()->findChild<T*>(name);
    }

    QString stored(const QString& section, const QString& name) const
    {
        // `<unset>` is the default, so a test can tell a value never written apart from one
        // written as empty text.
        return m_rig->settings->readSetting(section, name, u"<unset>"_s);
    }

    // Opens the window, runs `work` in it, and closes it with Close; false when it did not open.
    bool withOptions(const std::function<void()>& work)
    {
        // Stays false when `dialogOpened` never fires, for example when the supervisor gate
        // refuses, so the result is false even if `open` were to report success.
        bool worked = false;
        const auto connection =
            connect(m_options.get(), &OptionsController::dialogOpened, this, [&](OptionsDialog* dialog) {
                work();
                worked = true;
                dialog->findChild<QPushButton*>(u"cmdClose"_s)->click();
            });
        const bool opened = m_options->open();
        // Disconnecting keeps a later opening in the same test from running `work` again.
        disconnect(connection);
        return opened && worked;
    }

    // Users identified, with these users stored; the supervisor's prompt is answered "boss".
    void superviseUsers(const QStringList& names)
    {
        // Each `UserStore` is a short-lived view over the rig's shared settings; the supervisor's
        // password is stored as "boss", which the login handler below types.
        UserStore(*m_rig->settings).saveUserPassword(UserStore::Supervisor, u"boss"_s);
        for (const QString& name : names) {
            UserStore(*m_rig->settings).saveUserPassword(name, u"pw"_s);
        }
        // Turning identification on and installing the desktop supervisor gate makes opening the
        // options go through the login dialog first.
        m_rig->app().supervision().setUsersEnabled(true);
        m_rig->app().hooks().setSupervisor(std::make_unique<DesktopSupervisorGate>(*m_login));
        // Answers every login dialog with "boss" and OK; the connection lasts until `m_login` is
        // reset in `cleanup`.
        connect(m_login.get(), &LoginController::dialogOpened, this, [](LoginDialog* dialog) {
            dialog->findChild<QLineEdit*>(u"txtPassword"_s)->setText(u"boss"_s);
            dialog->findChild<QPushButton*>(u"cmdOK"_s)->click();
        });
    }

    void chooseAccount() { choose(find<QComboBox>(u"cmbAccount"_s), Account); }

    void addTariffs(const QStringList& names)
    {
        for (int i = 0; i < names.size(); ++i) {
            PhoneTariff tariff;
            tariff.name = names.at(i);
            // The flagfall is the index plus one, so tariffs can be told apart by it: for A, B it
            // is 1, 2, and for First, Middle, Last it is 1, 2, 3.
            tariff.flagfall = i + 1;
            PhoneTariffs(*m_rig->settings).add(tariff);
        }
    }

private slots:
    // A fixed US English locale makes decimal points, times and currency come out as the literal
    // texts the checks compare with.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void init()
    {
        m_rig = std::make_unique<MonitorRig>();
        m_window = std::make_unique<MainWindow>();
        Application& core = m_rig->app();
        m_login = std::make_unique<LoginController>(core, m_rig->prompts,
                                                    [&core](const QString& why) { core.hangUpQuietly(why); });
        m_addUser = std::make_unique<AddUserController>(*m_rig->settings, m_rig->prompts);
        m_accountRefreshes = 0;
        m_options = std::make_unique<OptionsController>(core, m_rig->prompts, *m_window, *m_addUser, *m_login,
                                                        [this] {
                                                            ++m_accountRefreshes;
                                                            return QStringList{Account, u"Work"_s};
                                                        });
        m_helpOpened = 0;
        // A stub for the help opener: it counts the call and reports success, so `cmdHelp` opens
        // nothing real.
        m_options->setHelpOpener([this] {
            ++m_helpOpened;
            return true;
        });
    }

    void cleanup()
    {
        // Resets in reverse order of dependency: the options controller holds references to the
        // window, the two other controllers and the core, so it goes first and the rig goes last.
        m_options.reset();
        m_addUser.reset();
        m_login.reset();
        m_window.reset();
        m_rig.reset();
    }

    void opensOnDefineUsersWithTheAccountsRefreshed()
    {
        QVERIFY(withOptions([this] {
            auto* tabs = find<QTabWidget>(u"sstOptions"_s);
            QCOMPARE(tabs->count(), 3);
            QCOMPARE(tabs->tabText(0), u"Define Users"_s);
            QCOMPARE(tabs->tabText(1), u"Account Settings"_s);
            QCOMPARE(tabs->tabText(2), u"Phone Tariffs"_s);
            QCOMPARE(tabs->currentIndex(), 0);
            // Two entries, `Account` and "Work", which come from the callback in `init`.
            QCOMPARE(find<QComboBox>(u"cmbAccount"_s)->count(), 2);
            // Nothing of an account shows before one is chosen.
            QVERIFY(find(u"sstUsageBilling"_s)->isHidden());
            QVERIFY(find(u"cmbStartMonth"_s)->isHidden());
            QVERIFY(find(u"fmeUsers_0"_s)->isHidden());
            // Help is clicked inside the window, so the counter can be checked after Close.
            find<QPushButton>(u"cmdHelp"_s)->click();
        }));
        // Exactly one refresh for one opening of the window.
        QCOMPARE(m_accountRefreshes, 1);
        QCOMPARE(m_helpOpened, 1);
    }

    void numberFields_data()
    {
        // Columns: the field's object name, the typed text, what the field shows after
        // `editingFinished`, the value name in the account's section, the stored text (`<unset>`
        // when nothing was written) and whether one warning message is expected.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("valueName");
        QTest::addColumn<QString>("storedText");
        QTest::addColumn<bool>("refused");

        // "1.50" is shown and stored as "1.5", with trailing zeros dropped.
        QTest::newRow("1.50") << u"txtLimitHour_0"_s << u"1.50"_s << u"1.5"_s << u"0LimitHour"_s << u"1.5"_s
                              << false;
        // Letters are refused: the field is emptied, nothing is stored and one message is shown.
        QTest::newRow("abc") << u"txtLimitData_2"_s << u"abc"_s << QString() << u"2LimitData"_s
                             << u"<unset>"_s << true;
        // Zero is accepted and stored as "0", but the field shows it as blank.
        QTest::newRow("0") << u"txtLimitMinute_1"_s << u"0"_s << QString() << u"1LimitMinute"_s << u"0"_s
                           << false;
        // A negative rate is refused in the same way as letters.
        QTest::newRow("negative rate")
            << u"txtPeakRate_0"_s << u"-2"_s << QString() << u"0PeakRate"_s << u"<unset>"_s << true;
        QTest::newRow("warning") << u"txtWarnMe"_s << u"7.0"_s << u"7"_s << u"WarnMeTime"_s << u"7"_s
                                 << false;
        // This field's value is stored under "Cost" rather than under an index-prefixed name.
        QTest::newRow("cost") << u"txtPeriodBilling_1"_s << u"19.95"_s << u"19.95"_s << u"Cost"_s
                              << u"19.95"_s << false;
    }

    void numberFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, valueName);
        QFETCH(QString, storedText);
        QFETCH(bool, refused);

        QVERIFY(withOptions([&] {
            chooseAccount();
            auto* edit = find<QLineEdit>(field);
            type(edit, typed);
            QCOMPARE(edit->text(), shown);
            // After the text is reformatted, the cursor is put back at the start.
            QCOMPARE(edit->cursorPosition(), 0);
            // Leaving the field again says nothing more.
            emit edit->editingFinished();
        }));
        // Read back after Close, from the section named after the chosen account.
        QCOMPARE(stored(Account, valueName), storedText);
        // Since `editingFinished` was emitted twice, a repeated warning would make this 2 for the
        // refused rows.
        QCOMPARE(m_rig->prompts.messages().size(), refused ? 1 : 0);
    }

    void billingMethodSwitchesLabelsAndPanels_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("peak");
        QTest::addColumn<QString>("freeCaption");
        QTest::addColumn<QString>("storedType");
        // The stored `BillingType` values 0, 1 and 2 go with the three methods in the order of
        // these rows.
        QTest::newRow("by time") << u"Period (by Time)"_s << false << u"Free Hours (per period):  "_s
                                 << u"0"_s;
        QTest::newRow("by data") << u"Period (by Data)"_s << false << u"Free Megabytes (per period):  "_s
                                 << u"1"_s;
        // The peak row still expects "Free Megabytes", the caption left behind by the "by data"
        // choice made just before it.
        QTest::newRow("peak") << u"Peak (By Time)"_s << true << u"Free Megabytes (per period):  "_s << u"2"_s;
    }

    void billingMethodSwitchesLabelsAndPanels()
    {
        QFETCH(QString, method);
        QFETCH(bool, peak);
        QFETCH(QString, freeCaption);
        QFETCH(QString, storedType);
        QVERIFY(withOptions([&] {
            chooseAccount();
            // From "by data", so that the peak method shows it leaves the captions as they were.
            choose(find<QComboBox>(u"cmbBillingType"_s), u"Period (by Data)"_s);
            choose(find<QComboBox>(u"cmbBillingType"_s), method);
            // Exactly one of the peak and period frames is visible for each method.
            QCOMPARE(find(u"fraPeakBilling"_s)->isHidden(), !peak);
            QCOMPARE(find(u"fraPeriodBilling"_s)->isHidden(), peak);
            QCOMPARE(find<QLabel>(u"lblPeriodBilling_2"_s)->text(), freeCaption);
            QCOMPARE(find<QLabel>(u"lblPeakBilling_0"_s)->text(), u"Peak Rate ($/hr): "_s);
        }));
        QCOMPARE(stored(Account, u"BillingType"_s), storedType);
    }

    void monthInOneListSelectsItInTheOther_data()
    {
        // 0 or 1 picks which of `cmbPeriodBilling_0` and `cmbPeriodBilling_1` is changed; `1 -
        // list` names the other one.
        QTest::addColumn<int>("list");
        QTest::newRow("period list") << 0;
        QTest::newRow("peak list") << 1;
    }

    void monthInOneListSelectsItInTheOther()
    {
        QFETCH(int, list);
        QVERIFY(withOptions([&] {
            chooseAccount();
            choose(find<QComboBox>(u"cmbPeriodBilling_%1"_s.arg(list)), u"Month"_s);
            QCOMPARE(find<QComboBox>(u"cmbPeriodBilling_%1"_s.arg(1 - list))->currentText(), u"Month"_s);
        }));
        // Choosing Month in either list stores `Period` as "1".
        QCOMPARE(stored(Account, u"Period"_s), u"1"_s);
    }

    void finishBeforeStartWarnsAndStaysStored_data()
    {
        QTest::addColumn<QString>("finishPicker");
        QTest::addColumn<QString>("startPicker");
        // Each finish picker is paired with the start picker one index below it.
        QTest::newRow("account weekday") << u"dtpPeakTime_1"_s << u"dtpPeakTime_0"_s;
        QTest::newRow("account weekend") << u"dtpPeakTime_3"_s << u"dtpPeakTime_2"_s;
    }

    void finishBeforeStartWarnsAndStaysStored()
    {
        QFETCH(QString, finishPicker);
        QFETCH(QString, startPicker);
        QVERIFY(withOptions([&] {
            chooseAccount();
            choose(find<QComboBox>(u"cmbBillingType"_s), u"Peak (By Time)"_s);
            // The start defaults to 8:00, so a finish at 7:00 is out of order.
            QCOMPARE(find<QTimeEdit>(startPicker)->time(), QTime(8, 0));
            auto* finish = find<QTimeEdit>(finishPicker);
            finish->setTime(QTime(7, 0));
            // The warning comes on focus-out, not when `setTime` is called.
            leave(finish);
        }));
        QCOMPARE(m_rig->prompts.count(TimeOrder::peakTimeMessage()), 1);
        // `right(1)` takes the picker's digit, e.g. "dtpPeakTime_1" gives "1PeakTime"; the 7:00 is
        // stored despite the warning.
        QCOMPARE(stored(Account, finishPicker.right(1) + u"PeakTime"_s), longTimeText(QTime(7, 0)));
    }

    void receivedAndSentBothClearedStoresTwoZeros()
    {
        QVERIFY(withOptions([this] {
            chooseAccount();
            auto* received = find<QCheckBox>(u"chkData_0"_s);
            // By default received is ticked and sent is not; unticking received leaves both
            // cleared, stored as one "0" for each box.
            QVERIFY(received->isChecked());
            QVERIFY(!find<QCheckBox>(u"chkData_1"_s)->isChecked());
            received->click();
        }));
        QCOMPARE(stored(Account, u"LogData"_s), u"00"_s);
    }

    void startOfMonthAndTariffChoice()
    {
        addTariffs({u"Telco"_s});
        QVERIFY(withOptions([this] {
            chooseAccount();
            // The defaults are the 1st of the month and the "(none)" tariff.
            QCOMPARE(find<QComboBox>(u"cmbStartMonth"_s)->currentText(), u"1"_s);
            QCOMPARE(find<QComboBox>(u"cmbMyTariff"_s)->currentText(), u"(none)"_s);
            choose(find<QComboBox>(u"cmbStartMonth"_s), u"15"_s);
            choose(find<QComboBox>(u"cmbMyTariff"_s), u"Telco"_s);
        }));
        QCOMPARE(stored(Account, u"StartOfMonth"_s), u"15"_s);
        QCOMPARE(stored(Account, u"MyTariffName"_s), u"Telco"_s);
    }

    void newTariffIsNumberedAfterTheOthers()
    {
        addTariffs({u"A"_s, u"B"_s});
        // The queued texts answer the two name prompts in order: blanks first, then "Home".
        m_rig->prompts.queueText(u"   "_s);
        m_rig->prompts.queueText(u"Home"_s);
        QVERIFY(withOptions([this] {
            auto* newTariff = find<QPushButton>(u"cmdNewTariff"_s);
            newTariff->click(); // blanks only: refused
            QCOMPARE(find<QListWidget>(u"lstTariff"_s)->count(), 2);
            newTariff->click();
            QCOMPARE(find<QListWidget>(u"lstTariff"_s)->count(), 3);
            // The account page can choose it at once.
            QVERIFY(find<QComboBox>(u"cmbMyTariff"_s)->findText(u"Home"_s) >= 0);
        }));
        // The first request is the name prompt, and its title is checked.
        QCOMPARE(m_rig->prompts.requests().first().title, u"Taviro - Tariff Name?"_s);
        // The single message comes from the refused blank name.
        QCOMPARE(m_rig->prompts.messages().size(), 1);
        // After A at 0 and B at 1, the new tariff is stored at index 2, and the count becomes 3.
        QCOMPARE(stored(u"Options"_s, u"TariffName2"_s), u"Home"_s);
        QCOMPARE(stored(u"Options"_s, u"TariffCount"_s), u"3"_s);
    }

    void deletingTheMiddleOfThreeTariffs()
    {
        addTariffs({u"First"_s, u"Middle"_s, u"Last"_s});
        // OK is queued as the answer to the delete confirmation.
        m_rig->prompts.queueAnswer(MessageAnswer::Ok);
        QVERIFY(withOptions([this] {
            auto* list = find<QListWidget>(u"lstTariff"_s);
            list->setCurrentRow(1);
            // Emitted by hand, since `setCurrentRow` does not emit `itemClicked`.
            emit list->itemClicked(list->item(1));
            QVERIFY(!find(u"fmeUsers_7"_s)->isHidden());
            // The list is disabled while one tariff is open for editing; deleting it enables the
            // list again.
            QVERIFY(!list->isEnabled());
            QCOMPARE(find<QGroupBox>(u"fmeUsers_7"_s)->title(), u"Phone Tariff Settings for Middle:"_s);
            // "2" is Middle's flagfall from `addTariffs`.
            QCOMPARE(find<QLineEdit>(u"txtflagfall"_s)->text(), u"2"_s);
            find<QPushButton>(u"cmdDelTariff"_s)->click();
            QVERIFY(find(u"fmeUsers_7"_s)->isHidden());
            QVERIFY(list->isEnabled());
            QCOMPARE(list->count(), 2);
        }));
        QCOMPARE(m_rig->prompts.messages().first().text, u"Are you sure you wish to delete 'Middle'?"_s);
        // The tariffs after it move down: Last goes from index 2 to 1 and keeps its flagfall 3.
        QCOMPARE(stored(u"Options"_s, u"TariffName0"_s), u"First"_s);
        QCOMPARE(stored(u"Options"_s, u"TariffName1"_s), u"Last"_s);
        QCOMPARE(stored(u"Options"_s, u"TariffFlagfall1"_s), u"3"_s);
        QCOMPARE(stored(u"Options"_s, u"TariffCount"_s), u"2"_s);
    }

    void openingBehindTheSupervisorPassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("opens");
        QTest::newRow("right") << u"secret"_s << true;
        QTest::newRow("wrong") << u"guess"_s << false;
        // A null password stands for cancelling the login without typing anything.
        QTest::newRow("cancelled") << QString() << false;
    }

    void openingBehindTheSupervisorPassword()
    {
        QFETCH(QString, password);
        QFETCH(bool, opens);
        UserStore(*m_rig->settings).saveUserPassword(UserStore::Supervisor, u"secret"_s);
        m_rig->app().supervision().setUsersEnabled(true);
        m_rig->app().hooks().setSupervisor(std::make_unique<DesktopSupervisorGate>(*m_login));
        connect(m_login.get(), &LoginController::dialogOpened, this, [&](LoginDialog* dialog) {
            // Types and confirms only when there is a password; if the dialog is still visible
            // afterwards, as with a wrong password or the cancelled row, Cancel is clicked so the
            // gate gets an answer.
            if (!password.isEmpty()) {
                dialog->findChild<QLineEdit*>(u"txtPassword"_s)->setText(password);
                dialog->findChild<QPushButton*>(u"cmdOK"_s)->click();
            }
            if (dialog->isVisible()) {
                dialog->findChild<QPushButton*>(u"cmdCancel"_s)->click();
            }
        });
        bool shown = false;
        // `withOptions` is true only when the window opened and `work` ran; `shown` confirms that
        // `work` ran exactly when the window opens.
        QCOMPARE(withOptions([&] { shown = true; }), opens);
        QCOMPARE(shown, opens);
    }

    void tickingIdentificationAsksForTheSupervisorPassword()
    {
        bool couldLeave = true;
        // Sets up the supervisor when ticking identification asks for one: Cancel is disabled and
        // Escape must leave the dialog open, which `couldLeave` records, then "boss" is entered
        // twice and confirmed.
        const auto answerSupervisorSetUp = [&] {
            AddUserDialog* dialog = m_addUser->openDialog();
            QVERIFY(dialog);
            QVERIFY(!dialog->findChild<QPushButton*>(u"cmdCancel"_s)->isEnabled());
            QTest::keyClick(dialog, Qt::Key_Escape);
            couldLeave = !dialog->isVisible();
            dialog->findChild<QLineEdit*>(u"txtPassword_0"_s)->setText(u"boss"_s);
            dialog->findChild<QLineEdit*>(u"txtPassword_1"_s)->setText(u"boss"_s);
            dialog->findChild<QPushButton*>(u"cmdOK"_s)->click();
        };
        QVERIFY(withOptions([&] {
            // Queued with a zero timer so it runs from the event loop after the click has started
            // the set-up, rather than before the set-up dialog exists.
            QTimer::singleShot(0, this, answerSupervisorSetUp);
            find<QCheckBox>(u"chkDefine"_s)->click();
            QVERIFY(!find(u"fmeUsers_0"_s)->isHidden());
            QVERIFY(!find(u"fmeUsers_1"_s)->isHidden());
        }));
        QVERIFY(!couldLeave);
        const QList<PromptMessage>& messages = m_rig->prompts.messages();
        // Two messages in order: the supervisor is needed, then the supervisor is set.
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages.at(0).text, IdentificationSwitch::supervisorNeededMessage());
        QCOMPARE(messages.at(1).text, IdentificationSwitch::supervisorSetMessage());
        QVERIFY(UserStore(*m_rig->settings).checkUserPassword(UserStore::Supervisor, u"boss"_s));
        QVERIFY(m_rig->app().supervision().usersEnabled());
        QCOMPARE(m_window->activeUser(), u"World"_s);
    }

    void userPermissionsAreStoredWhenShown()
    {
        // "john" is stored in lower case, but the list and the permission settings use "John".
        superviseUsers({u"john"_s});
        QVERIFY(withOptions([this] {
            auto* users = find<QListWidget>(u"lstUsers"_s);
            QCOMPARE(users->count(), 1);
            users->setCurrentRow(0);
            emit users->itemClicked(users->item(0));
            QCOMPARE(find<QGroupBox>(u"fmeUsers_2"_s)->title(), u"User Permissions for John"_s);
            // The defaults: the first time restriction is off and its picker disabled,
            // `dtpPermission_3` is 22:00, the usage is blank, and the units are Hrs per Day.
            QVERIFY(!find<QCheckBox>(u"chkTimeAllowed_0"_s)->isChecked());
            QVERIFY(!find(u"dtpPermission_0"_s)->isEnabled());
            QCOMPARE(find<QTimeEdit>(u"dtpPermission_3"_s)->time(), QTime(22, 0));
            QCOMPARE(find<QLineEdit>(u"txtUserUsage"_s)->text(), QString());
            QCOMPARE(find<QComboBox>(u"cmbUserUsage"_s)->currentText(), u"Hrs"_s);
            QCOMPARE(find<QComboBox>(u"cmbUserPeriod"_s)->currentText(), u"Day"_s);
            find<QCheckBox>(u"chkTimeAllowed_0"_s)->click();
            QVERIFY(find(u"dtpPermission_0"_s)->isEnabled());
            // No `editingFinished` is emitted here, yet 2.5 is read back after Close.
            QTest::keyClicks(find<QLineEdit>(u"txtUserUsage"_s), u"2.5"_s);
            auto* end = find<QTimeEdit>(u"dtpPermission_1"_s);
            end->setTime(QTime(7, 0));
            // An end time of 7:00 followed by focus-out brings up the permission time-order
            // message once.
            leave(end);
        }));
        QCOMPARE(m_rig->prompts.count(TimeOrder::permissionTimeMessage()), 1);
        const UserPermissions stored = UserPermissionSettings(*m_rig->settings, u"John"_s).read();
        // `enforced[0]` comes from the click, `enforced[1]` was never touched, and `times[1]`
        // keeps 7:00 despite the warning.
        QVERIFY(stored.enforced[0]);
        QVERIFY(!stored.enforced[1]);
        QCOMPARE(stored.usageLimit, 2.5);
        QCOMPARE(stored.times[1], QTime(7, 0));
    }

    // Alice clicked, then Up: the frame shows Bobs, and what is typed goes to Bobs.
    void thePermissionsFollowTheRowChosenByKeyboard()
    {
        superviseUsers({u"bobs"_s, u"alice"_s});
        QVERIFY(withOptions([this] {
            auto* users = find<QListWidget>(u"lstUsers"_s);
            QCOMPARE(users->item(1)->text(), u"Alice"_s);
            // A real mouse click on the second row, so the later Up key moves the current row
            // without any `itemClicked`.
            QTest::mouseClick(users->viewport(), Qt::LeftButton, {},
                              users->visualItemRect(users->item(1)).center());
            QCOMPARE(find<QGroupBox>(u"fmeUsers_2"_s)->title(), u"User Permissions for Alice"_s);
            QTest::keyClick(users, Qt::Key_Up);
            QCOMPARE(users->currentItem()->text(), u"Bobs"_s);
            QCOMPARE(find<QGroupBox>(u"fmeUsers_2"_s)->title(), u"User Permissions for Bobs"_s);
            QTest::keyClicks(find<QLineEdit>(u"txtUserUsage"_s), u"3"_s);
        }));
        // The 3 went to Bobs, the row chosen by keyboard, and Alice keeps 0.
        QCOMPARE(UserPermissionSettings(*m_rig->settings, u"Bobs"_s).read().usageLimit, 3.0);
        QCOMPARE(UserPermissionSettings(*m_rig->settings, u"Alice"_s).read().usageLimit, 0.0);
    }

    // The desktop program: the toolbar's button opens the window; after Close the main window's
    // limits and cost use what was set in it.
    void settingsReachTheMainWindowAfterClose()
    {
        m_options.reset();
        DesktopRig rig;
        rig.markNotFirstRun();
        QVERIFY(rig.startProgram());
        rig.network.connect(DesktopRig::HomeIsp, 0, 0);
        rig.tickAfter(1);
        // The received counter is twice 1048576 bytes and sent is 0; with no data limit set yet,
        // the remaining data is not over.
        rig.network.setCounters(2 * 1048576, 0);
        // Five one-second ticks let the main window's figures take in the counters.
        for (int second = 0; second < 5; ++second) {
            rig.tickAfter(1);
        }
        QVERIFY(!rig.window().isRemainingOver(0, MainWindow::FigureKind::RemainingData));

        bool worked = false;
        // Connects to the desktop program's own options controller, which the toolbar button
        // opens.
        connect(&rig.app().options(), &OptionsController::dialogOpened, this, [&](OptionsDialog* dialog) {
            choose(dialog->findChild<QComboBox*>(u"cmbAccount"_s), DesktopRig::HomeIsp);
            // A data limit of 1 is below the traffic already counted; 10 entered in
            // `txtPeriodBilling_1` is the cost, stored as "Cost" per the `numberFields` rows.
            type(dialog->findChild<QLineEdit*>(u"txtLimitData_0"_s), u"1"_s);
            type(dialog->findChild<QLineEdit*>(u"txtPeriodBilling_1"_s), u"10"_s);
            worked = true;
            dialog->findChild<QPushButton*>(u"cmdClose"_s)->click();
        });
        // The handler above runs during this click, so `worked` is already set when it returns.
        rig.find<QToolButton>("options")->click();
        QVERIFY(worked);
        // Closing worked out the cost in full at once.
        QCOMPARE(rig.find<QLabel>("lblCost_0")->text(), currencyText(10));
        // The remaining-data figure only shows the new limit after further ticks.
        for (int second = 0; second < 5; ++second) {
            rig.tickAfter(1);
        }
        QVERIFY(rig.window().isRemainingOver(0, MainWindow::FigureKind::RemainingData));
    }

    // Not a check: tools/take-options-screenshots.sh runs it under Xvfb to draw every tab into
    // the folder named by TAVIRO_SCREENSHOTS, with the suffix of TAVIRO_SCREENSHOT_SUFFIX.
    void screenshots()
    {
        // Without the folder variable the slot is skipped, so a normal test run takes no pictures.
        const QString folder = qEnvironmentVariable("TAVIRO_SCREENSHOTS");
        if (folder.isEmpty()) {
            QSKIP("Screenshots are taken by tools/take-options-screenshots.sh");
        }
        const QString suffix = qEnvironmentVariable("TAVIRO_SCREENSHOT_SUFFIX");
        addTariffs({u"Local calls"_s, u"Long distance"_s});
        UserStore(*m_rig->settings).saveUserPassword(UserStore::Supervisor, u"boss"_s);
        UserStore(*m_rig->settings).saveUserPassword(u"john"_s, u"pw"_s);
        UserStore(*m_rig->settings).saveUserPassword(u"mary"_s, u"pw"_s);
        m_rig->app().supervision().setUsersEnabled(true);
        m_rig->app().hooks().setSupervisor(std::make_unique<DesktopSupervisorGate>(*m_login));
        connect(m_login.get(), &LoginController::dialogOpened, this, [](LoginDialog* dialog) {
            dialog->findChild<QLineEdit*>(u"txtPassword"_s)->setText(u"boss"_s);
            dialog->findChild<QPushButton*>(u"cmdOK"_s)->click();
        });
        // Resizes to fit and waits 300 ms before grabbing, then saves `options-<name><suffix>.png`
        // into the folder; a failed save returns only from this lambda.
        const auto shoot = [&](const QString& name) {
            OptionsDialog* dialog = m_options->openDialog();
            dialog->adjustSize();
            QTest::qWait(300);
            QVERIFY(dialog->grab().save(folder + u"/options-"_s + name + suffix + u".png"_s));
        };
        QVERIFY(withOptions([&] {
            OptionsDialog* dialog = m_options->openDialog();
            auto* users = find<QListWidget>(u"lstUsers"_s);
            users->setCurrentRow(0);
            emit users->itemClicked(users->item(0));
            shoot(u"users"_s);
            auto* tabs = find<QTabWidget>(u"sstOptions"_s);
            // Tab 1 is Account Settings, as `opensOnDefineUsersWithTheAccountsRefreshed` checks.
            tabs->setCurrentIndex(1);
            chooseAccount();
            type(find<QLineEdit>(u"txtLimitHour_1"_s), u"2"_s);
            type(find<QLineEdit>(u"txtLimitMinute_0"_s), u"30"_s);
            type(find<QLineEdit>(u"txtLimitData_2"_s), u"800"_s);
            shoot(u"account-usage"_s);
            auto* inner = find<QTabWidget>(u"sstUsageBilling"_s);
            // The inner tab at index 1 holds the billing fields typed next.
            inner->setCurrentIndex(1);
            type(find<QLineEdit>(u"txtPeriodBilling_1"_s), u"29.95"_s);
            type(find<QLineEdit>(u"txtPeriodBilling_0"_s), u"10"_s);
            shoot(u"account-billing"_s);
            choose(find<QComboBox>(u"cmbBillingType"_s), u"Peak (By Time)"_s);
            shoot(u"account-billing-peak"_s);
            // Tab 2 is Phone Tariffs.
            tabs->setCurrentIndex(2);
            auto* list = find<QListWidget>(u"lstTariff"_s);
            list->setCurrentRow(0);
            emit list->itemClicked(list->item(0));
            shoot(u"tariffs"_s);
            Q_UNUSED(dialog);
        }));
    }
};

// Creates the application object and runs each private slot as a test, with `init` and `cleanup`
// around every one.
QTEST_MAIN(TestOptionsDialog)
#include "tst_optionsdialog.moc"
