// The desktop program with users identified, under a real X server, answered as a person would:
// through its dialogs as they open.
#include "AccountRows.h"
#include "DesktopRig.h"

#include "qtprompts/InputBox.h"
#include "storage/settings/OptionsSettings.h"
#include "storage/settings/UsersSettings.h"
#include "users/LoginDialog.h"
#include "users/UserStore.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace taviro;
using namespace Qt::StringLiterals;

namespace {

// Answers every dialog that opens: message boxes with OK (their texts kept), the supervisor's
// prompt with the password.
class DialogAnswerer : public QObject
{
public:
    explicit DialogAnswerer(const QString& password)
        : m_password(password)
    {
        connect(&m_poll, &QTimer::timeout, this, &DialogAnswerer::answer);
        m_poll.start(20);
    }

    QStringList messages;
    int supervisorPrompts = 0;

private:
    void answer()
    {
        QWidget* dialog = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(dialog); box && box->isVisible()) {
            messages.append(box->text());
            box->done(QMessageBox::Ok);
        } else if (auto* login = qobject_cast<LoginDialog*>(dialog); login && login->isVisible()) {
            ++supervisorPrompts;
            login->findChild<QLineEdit*>(u"txtPassword"_s)->setText(m_password);
            login->findChild<QPushButton*>(u"cmdOK"_s)->click();
        }
    }

    QString m_password;
    QTimer m_poll;
};

} // namespace

class TestDesktopSupervision : public QObject
{
    Q_OBJECT

private slots:
    // A month after the last removal, the reminder at start asks for the supervisor, then the age,
    // and removes the old rows.
    void theMonthlyRemovalReminderAsksTheSupervisorThenTheAge()
    {
        DesktopRig rig;
        rig.markNotFirstRun();
        UserStore(rig.settings).saveUserPassword(UserStore::Supervisor, u"boss"_s);
        UsersSettings(rig.settings).setIdentificationRequired(true);
        OptionsSettings(rig.settings).setLastRemoveObs(QDate(2026, 1, 10));
        DialogAnswerer answerer(u"boss"_s);
        InputBox::setNextAnswer(u"1"_s);
        QVERIFY(rig.startProgram());
        QCOMPARE(answerer.supervisorPrompts, 1);
        QVERIFY(InputBox::lastPrompt().contains("Enter the age (in months)"_L1));
        QVERIFY(answerer.messages.value(0).contains("you must supply the Supervisor password"_L1));
        QVERIFY(answerer.messages.value(1).startsWith("Obsolete records from"_L1));
        QCOMPARE(OptionsSettings(rig.settings).lastRemoveObs(), rig.clock.now().date());
    }
};

QTEST_MAIN(TestDesktopSupervision)
#include "tst_desktopsupervision.moc"
