// Switching user identification on in the options, with the program killed while the supervisor
// password is being set: the profile must not lock everyone out of the options. The program that
// is killed is this executable itself, started again as the desktop program with the options open.
#include "ScriptedPrompts.h"
#include "SimulatedNetwork.h"
#include "TempProfile.h"

#include "DesktopApplication.h"
#include "app/Application.h"
#include "base/SystemClock.h"
#include "options/OptionsController.h"
#include "options/OptionsDialog.h"
#include "storage/SettingsStore.h"
#include "storage/settings/UsersSettings.h"
#include "users/AddUserController.h"
#include "users/AddUserDialog.h"
#include "users/UserStore.h"
#include "users/UsersController.h"

#include <QApplication>
#include <QCheckBox>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace taviro;
using namespace Qt::StringLiterals;

namespace {

const char* const ChildVariable = "TAVIRO_TEST_TICK_IDENTIFICATION";
const QString SupervisorDialogOpen = u"supervisor dialog open"_s;

// The child: the desktop program on the profile of TAVIRO_HOME, its options opened and
// "Users need to be identified" ticked; it says so once the supervisor's dialog waits.
int tickIdentificationAndWait()
{
    SettingsStore settings;
    SystemClock clock;
    DesktopApplication program(settings, clock);
    if (!program.start()) {
        return 3;
    }
    QObject::connect(&program.options(), &OptionsController::dialogOpened, &program,
                     [](OptionsDialog* dialog) { dialog->findChild<QCheckBox*>(u"chkDefine"_s)->click(); });
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &program, [&] {
        if (AddUserDialog* dialog = program.users().addUser().openDialog(); dialog && dialog->isVisible()) {
            watch.stop();
            std::fputs(qPrintable(SupervisorDialogOpen + u'\n'), stdout);
            std::fflush(stdout);
        }
    });
    watch.start(10);
    QTimer::singleShot(0, &program, [&] { program.options().open(); });
    return QApplication::exec();
}

} // namespace

class TestIdentificationLockout : public QObject
{
    Q_OBJECT

    // The core's start on the profile, as the next run of either program makes it.
    static bool identifiedAtStart(SettingsStore& settings, ScriptedPrompts& prompts)
    {
        SystemClock clock;
        Application program(settings, clock, prompts);
        if (program.start() != StartupSequence::Result::Started) {
            return true;
        }
        const bool identified = program.supervision().usersEnabled();
        program.exit(ExitReason::ByCode);
        return identified;
    }

private slots:
    void killedWhileTheSupervisorPasswordIsSetLeavesIdentificationOff()
    {
        TempProfile profile;
        SimulatedNetwork network(profile.filePath(u"simulation.json"_s));
        {
            SettingsStore settings(profile.filePath(u"settings.db"_s));
            settings.writeSetting(u"Options"_s, u"NotFirstRun"_s, u"1"_s);
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(ChildVariable), u"1"_s);
        environment.insert(u"TAVIRO_BACKEND"_s, u"simulated"_s);
        environment.insert(u"TAVIRO_SIMULATION"_s, network.path());
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(program.waitForStarted());
        QByteArray output;
        QTRY_VERIFY_WITH_TIMEOUT(
            (output += program.readAllStandardOutput()).contains(SupervisorDialogOpen.toUtf8()) ||
                program.state() == QProcess::NotRunning,
            60'000);
        QCOMPARE(program.state(), QProcess::Running);
        program.kill();
        QVERIFY(program.waitForFinished(30'000));

        SettingsStore settings(profile.filePath(u"settings.db"_s));
        QVERIFY(!UsersSettings(settings).identificationRequired());
        ScriptedPrompts prompts;
        QVERIFY(!identifiedAtStart(settings, prompts));
        QCOMPARE(prompts.count(StartupSequence::identificationWithoutSupervisorMessage()), 0);
    }

    // A profile that an earlier version left identified without a supervisor password starts with
    // identification off, and says so; with the password it stays on.
    void identificationWithoutASupervisorPasswordIsSwitchedOffAtStart()
    {
        TempProfile profile;
        SettingsStore settings(profile.filePath(u"settings.db"_s));
        UsersSettings(settings).setIdentificationRequired(true);
        ScriptedPrompts prompts;
        QVERIFY(!identifiedAtStart(settings, prompts));
        QCOMPARE(prompts.count(StartupSequence::identificationWithoutSupervisorMessage()), 1);
        QVERIFY(!UsersSettings(settings).identificationRequired());

        UsersSettings(settings).setIdentificationRequired(true);
        UserStore(settings).saveUserPassword(UserStore::Supervisor, u"boss"_s);
        prompts.clear();
        QVERIFY(identifiedAtStart(settings, prompts));
        QCOMPARE(prompts.count(StartupSequence::identificationWithoutSupervisorMessage()), 0);
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(ChildVariable)) {
        return tickIdentificationAndWait();
    }
    TestIdentificationLockout test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_identificationlockout.moc"
