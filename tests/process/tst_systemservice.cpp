/*
 * Runs the service binary as its own process on a private bus through SystemServiceRig and checks,
 * one D-Bus method at a time, which calls an unprivileged client may make and which need the
 * supervisor's password or a polkit grant. Each test builds a fresh rig, defines users, settings
 * or log rows, may mark the simulated network connected, and starts the service. It then calls
 * methods and inspects each Answer's output and error names. Tests stop the service with SIGTERM
 * and expect exit code 0, and some then reopen the settings store or usage log on disk to confirm
 * what was or was not written.
 */
#include "AccountRows.h"
#include "SystemServiceRig.h"
#include "storage/SettingsStore.h"
#include "storage/settings/UserPermissionSettings.h"
#include "storage/settings/UsersSettings.h"
#include "storage/usagelog/UsageLog.h"
#include "storage/usagelog/UsageLogArchive.h"
#include "users/UserStore.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>

using namespace taviro;

namespace {

// Taken from the rig so the tests and the running service agree on the account and both passwords.
const QString Account = SystemServiceRig::Account;
// The tests open the service's own log file with this key, so every row count depends on it being
// the key that log was written with.
const QString Key = QStringLiteral("Rb8Vq-Ge");
const QString SupervisorPassword = SystemServiceRig::SupervisorPassword;
const QString UserPassword = SystemServiceRig::UserPassword;

// Opens the log anew on each call and read-only, so every count reflects the file as it stands
// now, including rows the running service wrote, without the test writing to that file.
qint64 rowsIn(const QString& logPath)
{
    UsageLog log;
    log.openReadOnly(logPath, Key);
    return log.rowCount();
}

bool waitUntilOffline(const SimulatedNetwork& network)
{
    // Polls the simulated network's file every 200 ms for up to three minutes. The result is read
    // again after the loop, so it is true only if the file stopped showing a connection, not
    // merely because the deadline passed.
    const QDeadlineTimer deadline(180'000);
    while (network.fileShowsConnected() && !deadline.hasExpired()) {
        QTest::qWait(200);
    }
    return !network.fileShowsConnected();
}

// Reads what `monitor` heard until it holds `member`.
bool hearUntil(QProcess& monitor, const QString& member, QString& heard)
{
    // Output arrives in pieces, so each pass waits up to 200 ms and appends whatever stdout holds
    // to `heard`. A member name split across two reads still matches, and `heard` keeps everything
    // for the caller to search and print.
    const QDeadlineTimer deadline(60'000);
    while (!heard.contains(member) && !deadline.hasExpired()) {
        monitor.waitForReadyRead(200);
        heard += QString::fromUtf8(monitor.readAllStandardOutput());
    }
    return heard.contains(member);
}

} // namespace

// Each private slot runs as one test case in declaration order after initTestCase. A slot ending
// in _data supplies the rows for the slot of the same name.
class TestSystemService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A non-empty reason from the rig skips every test in the class, since none can run
        // without it.
        const QString reason = SystemServiceRig::unavailableReason();
        if (!reason.isEmpty()) {
            QSKIP(qPrintable(reason));
        }
    }

    // An unprivileged client reads the figures and logs in; it cannot change a setting or run
    // maintenance without the supervisor's password, read the secrets over the bus, open a file of
    // the profile, take the service's name or signal the service.
    void nobodyReadsAndLogsInButChangesNothing()
    {
        // Marking the account connected before start lets the service find the line up when it
        // comes up and begin recording that session.
        SystemServiceRig rig(QStringLiteral(TAVIRO_BINARY));
        rig.defineUsers(false);
        rig.network().connect(Account);
        QString problem;
        QVERIFY2(rig.start(&problem), qPrintable(problem));

        // The service may need a moment to notice the connection, so Status is asked again every
        // 200 ms until its JSON shows "online": true or 60 s pass. The assertions that follow
        // check the last answer.
        Answer status = rig.call(QStringLiteral("Status"), {QString()});
        const QDeadlineTimer deadline(60'000);
        while (!status.output.contains(QStringLiteral("\"online\": true")) && !deadline.hasExpired()) {
            QTest::qWait(200);
            status = rig.call(QStringLiteral("Status"), {QString()});
        }
        QVERIFY2(status.ok(), qPrintable(status.all()));
        QVERIFY2(status.output.contains(QStringLiteral("\"recording\": true")), qPrintable(status.all()));
        QVERIFY2(status.output.contains(Account), qPrintable(status.all()));
        const Answer totals = rig.call(QStringLiteral("Totals"), {QString()});
        QVERIFY2(totals.ok() && totals.output.contains(Account), qPrintable(totals.all()));
        const Answer history =
            rig.call(QStringLiteral("History"), {QString(), QString(), QStringLiteral("10")});
        QVERIFY2(history.ok() && history.output.contains(Account), qPrintable(history.all()));
        // A first argument that is not a date is refused with Error.Refused rather than a password
        // error, so malformed input is told apart from missing authority.
        const Answer badKey = rig.call(QStringLiteral("History"),
                                       {QStringLiteral("yesterday"), QString(), QStringLiteral("10")});
        QVERIFY2(!badKey.ok() && badKey.errors.contains(QStringLiteral("Error.Refused")),
                 qPrintable(badKey.all()));

        // With nobody logged in the current user reads "World", the same user name accountRow
        // writes into rows. Logging in with the name in lower case succeeds, and the name is then
        // reported as the rig defined it.
        QCOMPARE(rig.currentUser(), QStringLiteral("World"));
        const Answer login = rig.call(QStringLiteral("LogIn"), {QStringLiteral("alice"), UserPassword});
        QVERIFY2(login.ok(), qPrintable(login.all()));
        QCOMPARE(rig.currentUser(), QStringLiteral("Alice"));

        // Changes and maintenance without the supervisor's password, or with a user's.
        for (const QString& password : {QString(), UserPassword}) {
            const Answer set =
                rig.call(QStringLiteral("SetSetting"),
                         {Account, QStringLiteral("1LimitMinute"), QStringLiteral("5"), password});
            QVERIFY2(!set.ok() && set.errors.contains(QStringLiteral("Error.WrongPassword")),
                     qPrintable(set.all()));
            for (const QString& method :
                 {QStringLiteral("Backup"), QStringLiteral("Repair"), QStringLiteral("OverrideLimits")}) {
                const Answer refused = rig.call(method, {password});
                QVERIFY2(!refused.ok() && refused.errors.contains(QStringLiteral("Error.WrongPassword")),
                         qPrintable(method + refused.all()));
            }
        }
        // Even the supervisor cannot make root run a command or read the secrets.
        const Answer command =
            rig.call(QStringLiteral("SetSetting"), {QStringLiteral("Options"), QStringLiteral("DialCommand"),
                                                    QStringLiteral("/bin/true"), SupervisorPassword});
        // The password here is right, so Error.Refused shows the refusal comes from what is being
        // set, a command for the service to run, not from authority. The disk check at the end
        // confirms DialCommand stayed empty.
        QVERIFY2(!command.ok() && command.errors.contains(QStringLiteral("Error.Refused")),
                 qPrintable(command.all()));
        // The section names differ in case from elsewhere ("options" versus "Options"), so the
        // secrets are refused whatever case the section is given in.
        for (const auto& [section, name] :
             {std::pair{QStringLiteral("Users"), QStringLiteral("supervisor")},
              std::pair{QStringLiteral("options"), QStringLiteral("DatabasePassword")}}) {
            const Answer secret = rig.call(QStringLiteral("Setting"), {section, name});
            QVERIFY2(!secret.ok() && secret.errors.contains(QStringLiteral("Error.Refused")),
                     qPrintable(secret.all()));
        }
        // The supervisor's password does change it.
        const Answer allowed =
            rig.call(QStringLiteral("SetSetting"),
                     {Account, QStringLiteral("2LimitMinute"), QStringLiteral("90"), SupervisorPassword});
        // Only this change should reach disk; after SIGTERM the test reads "90" back from
        // settings.db while 1LimitMinute keeps its "0".
        QVERIFY2(allowed.ok(), qPrintable(allowed.all()));
        // The options window's password check and its list of a section's names; the user store
        // and the log's key are not listed.
        const Answer wrongCheck = rig.call(QStringLiteral("CheckSupervisorPassword"), {UserPassword});
        QVERIFY2(!wrongCheck.ok() && wrongCheck.errors.contains(QStringLiteral("Error.WrongPassword")),
                 qPrintable(wrongCheck.all()));
        // A wrong check gives Error.WrongPassword and the right one succeeds, so a client can
        // verify the password without changing anything.
        const Answer rightCheck = rig.call(QStringLiteral("CheckSupervisorPassword"), {SupervisorPassword});
        QVERIFY2(rightCheck.ok(), qPrintable(rightCheck.all()));
        const Answer names = rig.call(QStringLiteral("SettingNames"), {Account});
        QVERIFY2(names.output.contains(QStringLiteral("'2LimitMinute'")), qPrintable(names.all()));
        // Listing the users section is refused outright. Options can be listed, but without the
        // DatabasePassword name.
        const Answer users = rig.call(QStringLiteral("SettingNames"), {QStringLiteral("users")});
        QVERIFY2(!users.ok() && users.errors.contains(QStringLiteral("Error.Refused")),
                 qPrintable(users.all()));
        const Answer options = rig.call(QStringLiteral("SettingNames"), {QStringLiteral("Options")});
        QVERIFY2(options.ok() && !options.output.contains(QStringLiteral("DatabasePassword")),
                 qPrintable(options.all()));

        // Hidden files are included so that every file in the profile is tried, and settings.db
        // and the log must be among them.
        const QStringList files = QDir(rig.profile()).entryList(QDir::Files | QDir::Hidden);
        QVERIFY(files.contains(QStringLiteral("settings.db")));
        QVERIFY(files.contains(QStringLiteral("Taviro3.mdb")));
        for (const QString& name : files) {
            const QString path = rig.profile() + u'/' + name;
            // Each file is read as nobody with cat and opened for writing with dd. With /dev/null
            // as input and conv=notrunc nothing would be written or truncated even if the open
            // worked, yet both must fail with Permission denied.
            const Answer read = runAsNobody(rig.busAddress(), {QStringLiteral("cat"), path});
            QVERIFY2(!read.ok() && read.errors.contains(QStringLiteral("Permission denied")),
                     qPrintable(name));
            const Answer write =
                runAsNobody(rig.busAddress(), {QStringLiteral("dd"), QStringLiteral("if=/dev/null"),
                                               QStringLiteral("of=") + path, QStringLiteral("conv=notrunc")});
            QVERIFY2(!write.ok() && write.errors.contains(QStringLiteral("Permission denied")),
                     qPrintable(name));
        }
        // Listing the profile folder itself must also fail for nobody.
        const Answer listing = runAsNobody(rig.busAddress(), {QStringLiteral("ls"), rig.profile()});
        QVERIFY2(!listing.ok(), qPrintable(listing.all()));

        // Sending SIGTERM to the service's process id as nobody must fail with "not permitted".
        const Answer kill = runAsNobody(rig.busAddress(), {QStringLiteral("kill"), QStringLiteral("-TERM"),
                                                           QString::number(rig.program().processId())});
        QVERIFY2(!kill.ok() && kill.errors.contains(QStringLiteral("not permitted")), qPrintable(kill.all()));
        // Taking the service's bus name is tried with the Python D-Bus binding against the rig's
        // bus address. Bus policy must deny it with AccessDenied.
        const Answer own = runAsNobody(
            rig.busAddress(),
            {PrivateBus::Python, QStringLiteral("-c"),
             QStringLiteral("import dbus; dbus.SystemBus().request_name('org.orvelle.Taviro1')")});
        QVERIFY2(!own.ok() && own.errors.contains(QStringLiteral("AccessDenied")), qPrintable(own.all()));

        // Connecting and hanging up are anyone's, for the entries the system lists.
        const Answer unknown = rig.call(QStringLiteral("Connect"), {QStringLiteral("Nowhere")});
        QVERIFY2(!unknown.ok() && unknown.errors.contains(QStringLiteral("Error.Refused")),
                 qPrintable(unknown.all()));
        const Answer hangUp = rig.call(QStringLiteral("Disconnect"));
        QVERIFY2(hangUp.ok(), qPrintable(hangUp.all()));
        // The hang-up is not immediate, so the test polls until the network file shows offline
        // before dialling again.
        QVERIFY(waitUntilOffline(rig.network()));
        const Answer dial = rig.call(QStringLiteral("Connect"), {Account});
        QVERIFY2(dial.ok(), qPrintable(dial.all()));
        // Right after a successful Connect the network file must already show a connection, so
        // this check does not poll.
        QVERIFY(rig.network().fileShowsConnected());
        const Answer logout = rig.call(QStringLiteral("LogOut"));
        QVERIFY2(logout.ok(), qPrintable(logout.all()));
        // LogOut returns the current user to "World".
        QCOMPARE(rig.currentUser(), QStringLiteral("World"));

        // Still recording, and nothing changed without the password.
        QVERIFY(rig.call(QStringLiteral("Status"), {QString()}).ok());
        // The service is stopped before settings.db is opened, so the store is read once the
        // service has ended. The "0" for 1LimitMinute shows that every refused SetSetting of "5"
        // left it untouched.
        QCOMPARE(rig.program().endWith(SIGTERM), 0);
        SettingsStore after(rig.profile() + QStringLiteral("/settings.db"));
        QCOMPARE(after.readSetting(Account, QStringLiteral("1LimitMinute")), QStringLiteral("0"));
        QCOMPARE(after.readSetting(Account, QStringLiteral("2LimitMinute")), QStringLiteral("90"));
        QCOMPARE(after.readSetting(QStringLiteral("Options"), QStringLiteral("DialCommand")), QString());
    }

    // Wrong passwords, a user's or the supervisor's, make every further attempt wait, the right
    // one too, growing from one second; once the wait is over the right password is taken.
    void wrongPasswordsMakeTheClientWait()
    {
        SystemServiceRig rig(QStringLiteral(TAVIRO_BINARY));
        rig.defineUsers(false);
        QString problem;
        QVERIFY2(rig.start(&problem), qPrintable(problem));

        // Each guess is distinct and only Error.WrongPassword answers are counted. The loop ends
        // at the first Error.Wait or after 12 wrong guesses. For example, if waiting starts after
        // five wrong guesses, the sixth call answers Error.Wait with wrong at 5, which just meets
        // the check below.
        int wrong = 0;
        Answer answer;
        do {
            answer = rig.call(QStringLiteral("LogIn"),
                              {QStringLiteral("Alice"), QStringLiteral("guess%1").arg(wrong)});
            if (answer.errors.contains(QStringLiteral("Error.WrongPassword"))) {
                ++wrong;
            }
        } while (!answer.errors.contains(QStringLiteral("Error.Wait")) && wrong < 12);
        QVERIFY2(answer.errors.contains(QStringLiteral("Error.Wait")), qPrintable(answer.all()));
        QVERIFY(wrong >= 5);
        // The wait holds for the supervisor's password as well, right as it is.
        const Answer supervisor =
            rig.call(QStringLiteral("SetSetting"),
                     {Account, QStringLiteral("1LimitMinute"), QStringLiteral("5"), SupervisorPassword});
        // The wait may already have passed, in which case the change succeeds. If it fails, the
        // error must be Error.Wait rather than Error.WrongPassword, even though the password is
        // right.
        if (!supervisor.ok()) {
            QVERIFY2(supervisor.errors.contains(QStringLiteral("Error.Wait")), qPrintable(supervisor.all()));
        }

        int waits = 0;
        const QDeadlineTimer deadline(120'000);
        do {
            // The right password is retried every 500 ms while the service answers Error.Wait, for
            // up to two minutes. Any other error also ends the loop, and then the check below
            // fails.
            answer = rig.call(QStringLiteral("LogIn"), {QStringLiteral("Alice"), UserPassword});
            if (answer.errors.contains(QStringLiteral("Error.Wait"))) {
                ++waits;
                QTest::qWait(500);
            }
        } while (!answer.ok() && answer.errors.contains(QStringLiteral("Error.Wait")) &&
                 !deadline.hasExpired());
        QVERIFY2(answer.ok(), qPrintable(answer.all()));
        QCOMPARE(rig.currentUser(), QStringLiteral("Alice"));
        QCOMPARE(rig.program().endWith(SIGTERM), 0);
    }

    // With a forced login, a session that starts with nobody logged in is hung up after the
    // countdown, although the only client that heard the request was killed.
    void forcedLoginHangsUpWithTheClientKilled()
    {
        SystemServiceRig rig(QStringLiteral(TAVIRO_BINARY));
        // True here, unlike the other tests; per the test's comment this is the forced-login
        // setup.
        rig.defineUsers(true);
        QString problem;
        QVERIFY2(rig.start(&problem), qPrintable(problem));

        QProcess monitor;
        // The listener is started before the line comes up so it hears the signals sent when the
        // session begins.
        rig.listenAsNobody(monitor);
        rig.network().connect(Account);
        QString heard;
        // Waiting for the countdown means LoginRequested, sent before it, should already be in
        // `heard`; both are then checked by name.
        QVERIFY(hearUntil(monitor, QStringLiteral("ForcedLoginCountdown"), heard));
        QVERIFY2(heard.contains(QStringLiteral("LoginRequested")), qPrintable(heard));
        QVERIFY2(heard.contains(QStringLiteral("ForcedLoginCountdown")), qPrintable(heard));
        // The only listener is killed and reaped before the wait. The hang-up that follows must
        // come from the service's own countdown, with no client left to act on it.
        monitor.kill();
        monitor.waitForFinished();

        // On a timeout the service's output is printed to show why it never hung up.
        QVERIFY2(waitUntilOffline(rig.network()), qPrintable(rig.program().output()));
        QCOMPARE(rig.currentUser(), QStringLiteral("World"));
        QCOMPARE(rig.program().endWith(SIGTERM), 0);
    }

    // The users through the bus: without the supervisor's password nobody adds or removes a user
    // or changes the supervisor's password; with it, each takes effect at once. No hash is read.
    void usersChangeOnlyWithTheSupervisorsPassword()
    {
        SystemServiceRig rig(QStringLiteral(TAVIRO_BINARY));
        rig.defineUsers(false);
        QString problem;
        QVERIFY2(rig.start(&problem), qPrintable(problem));
        // A refusal must both fail and carry the named error, so a success or a different error
        // does not pass.
        const auto refused = [](const Answer& answer, const QString& error) {
            return !answer.ok() && answer.errors.contains(error);
        };
        const QString bob = QStringLiteral("Bob");
        const QString bobPassword = QStringLiteral("bob-pw");
        const QString newSupervisor = QStringLiteral("N3w-visor");

        // Each entry is a method name followed by its arguments, with a user's password last.
        // call.first() is the method and call.mid(1) its arguments.
        for (const QStringList& call :
             {QStringList{QStringLiteral("SetUserPassword"), bob, bobPassword, UserPassword},
              QStringList{QStringLiteral("RemoveUser"), QStringLiteral("Alice"), UserPassword},
              QStringList{QStringLiteral("SetSupervisorPassword"), newSupervisor, UserPassword},
              QStringList{QStringLiteral("SetUserIdentification"), QStringLiteral("false"), UserPassword}}) {
            const Answer answer = rig.call(call.first(), call.mid(1));
            QVERIFY2(refused(answer, QStringLiteral("Error.WrongPassword")),
                     qPrintable(call.first() + answer.all()));
        }
        // Names are matched without regard to case, since the service may list them in a case
        // other than the one given.
        Answer users = rig.call(QStringLiteral("Users"));
        QVERIFY2(users.output.contains(QStringLiteral("Alice"), Qt::CaseInsensitive) &&
                     !users.output.contains(bob, Qt::CaseInsensitive),
                 qPrintable(users.all()));
        QVERIFY(rig.call(QStringLiteral("UserIdentification")).output.contains(QStringLiteral("true")));
        QVERIFY(refused(rig.call(QStringLiteral("SettingNames"), {QStringLiteral("Users")}),
                        QStringLiteral("Error.Refused")));

        // With the supervisor's password a user is added. A new user with an empty password is
        // refused as input, not as authority, with Error.Refused.
        const Answer added =
            rig.call(QStringLiteral("SetUserPassword"), {bob, bobPassword, SupervisorPassword});
        QVERIFY2(added.ok(), qPrintable(added.all()));
        const Answer emptyPassword = rig.call(QStringLiteral("SetUserPassword"),
                                              {QStringLiteral("carol"), QString(), SupervisorPassword});
        QVERIFY2(refused(emptyPassword, QStringLiteral("Error.Refused")), qPrintable(emptyPassword.all()));
        // The user is removed by her name in lower case, and the listing and logins that follow
        // show the change took effect without a restart.
        const Answer removed =
            rig.call(QStringLiteral("RemoveUser"), {QStringLiteral("alice"), SupervisorPassword});
        QVERIFY2(removed.ok(), qPrintable(removed.all()));
        users = rig.call(QStringLiteral("Users"));
        QVERIFY2(users.output.contains(bob, Qt::CaseInsensitive) &&
                     !users.output.contains(QStringLiteral("Alice"), Qt::CaseInsensitive),
                 qPrintable(users.all()));
        QVERIFY(rig.call(QStringLiteral("LogIn"), {bob, bobPassword}).ok());
        QVERIFY(!rig.call(QStringLiteral("LogIn"), {QStringLiteral("Alice"), UserPassword}).ok());

        // After the change the old supervisor password fails and the new one is the one every
        // later call needs, including turning identification off.
        const Answer changed =
            rig.call(QStringLiteral("SetSupervisorPassword"), {newSupervisor, SupervisorPassword});
        QVERIFY2(changed.ok(), qPrintable(changed.all()));
        QVERIFY(refused(rig.call(QStringLiteral("CheckSupervisorPassword"), {SupervisorPassword}),
                        QStringLiteral("Error.WrongPassword")));
        QVERIFY(rig.call(QStringLiteral("CheckSupervisorPassword"), {newSupervisor}).ok());
        const Answer off =
            rig.call(QStringLiteral("SetUserIdentification"), {QStringLiteral("false"), newSupervisor});
        QVERIFY2(off.ok(), qPrintable(off.all()));
        QVERIFY(rig.call(QStringLiteral("UserIdentification")).output.contains(QStringLiteral("false")));
        QCOMPARE(rig.program().endWith(SIGTERM), 0);
    }

    // A user over her own limit is asked about over the bus: the usage-limit question, then the
    // supervisor's password, which a client gives with AnswerSupervisor (a wrong one is refused
    // and the question stays); with it she stays online.
    void supervisorAnswersOverTheBus()
    {
        SystemServiceRig rig(QStringLiteral(TAVIRO_BINARY));
        rig.defineUsers(false);
        UserPermissions permissions;
        // A limit of 1/3600, about 0.00028, written for the user before start so the service reads
        // it. She is over it almost as soon as she logs in.
        permissions.usageLimit = 1 / 3600.0;
        QVERIFY(UserPermissionSettings(rig.settings(), QStringLiteral("Alice")).write(permissions));
        rig.network().connect(Account);
        QString problem;
        QVERIFY2(rig.start(&problem), qPrintable(problem));
        // The listener starts before LogIn so it hears the questions the login sets off.
        QProcess monitor;
        rig.listenAsNobody(monitor);
        const Answer login = rig.call(QStringLiteral("LogIn"), {QStringLiteral("Alice"), UserPassword});
        QVERIFY2(login.ok(), qPrintable(login.all()));

        QString heard;
        // The password question is awaited, and the usage-limit question must already have been
        // heard before it.
        QVERIFY2(hearUntil(monitor, QStringLiteral("SupervisorQuestion"), heard), qPrintable(heard));
        QVERIFY2(heard.contains(QStringLiteral("UsageLimitQuestion")), qPrintable(heard));
        // A wrong answer is refused with Error.WrongPassword, and the next call still finds the
        // question open, since the right answer then succeeds.
        const Answer wrong = rig.call(QStringLiteral("AnswerSupervisor"), {UserPassword});
        QVERIFY2(wrong.errors.contains(QStringLiteral("Error.WrongPassword")), qPrintable(wrong.all()));
        const Answer right = rig.call(QStringLiteral("AnswerSupervisor"), {SupervisorPassword});
        QVERIFY2(right.ok(), qPrintable(right.all()));
        // Nothing is asked any more.
        const Answer late = rig.call(QStringLiteral("AnswerSupervisor"), {SupervisorPassword});
        QVERIFY2(late.errors.contains(QStringLiteral("Error.Refused")), qPrintable(late.all()));

        // Three seconds on, the line must still be up and the user still logged in, so the
        // accepted answer lets her stay online.
        QTest::qWait(3000);
        QVERIFY(rig.network().fileShowsConnected());
        QCOMPARE(rig.currentUser(), QStringLiteral("Alice"));
        monitor.kill();
        monitor.waitForFinished();
        QCOMPARE(rig.program().endWith(SIGTERM), 0);
    }

    // With no password, an administrator authorized by polkit may change settings; the same call
    // is refused when polkit refuses.
    void administratorAuthorizedByPolkit_data()
    {
        // Each row names the one action polkit will grant and whether the change should land. Only
        // the first row grants the service's own action.
        QTest::addColumn<QString>("allowedAction");
        QTest::addColumn<bool>("changed");
        QTest::newRow("authorized") << QStringLiteral("org.orvelle.taviro1.administer") << true;
        QTest::newRow("refused") << QStringLiteral("org.example.other") << false;
    }

    void administratorAuthorizedByPolkit()
    {
        QFETCH(QString, allowedAction);
        QFETCH(bool, changed);
        // Both rows are skipped where polkitd cannot run on the private bus.
        const QString reason = PrivateBus::unavailableReason(QStringLiteral("polkitd"));
        if (!reason.isEmpty()) {
            QSKIP(qPrintable(reason));
        }
        SystemServiceRig rig(QStringLiteral(TAVIRO_BINARY));
        rig.defineUsers(false);
        // The rig's polkit is set up before start so the service finds it when it asks for
        // authorization.
        rig.runPolkit(allowedAction);
        QString problem;
        QVERIFY2(rig.start(&problem), qPrintable(problem));

        // The empty password leaves polkit as the only source of authority. A polkit refusal is
        // reported as Error.WrongPassword, the same as a missing password.
        const Answer set = rig.call(QStringLiteral("SetSetting"), {Account, QStringLiteral("1LimitMinute"),
                                                                   QStringLiteral("5"), QString()});
        QCOMPARE(set.ok(), changed);
        if (!changed) {
            QVERIFY2(set.errors.contains(QStringLiteral("Error.WrongPassword")), qPrintable(set.all()));
        }
        QCOMPARE(rig.program().endWith(SIGTERM), 0);
        // The on-disk value after the service ends is "5" only when polkit granted the change, and
        // otherwise the untouched "0".
        SettingsStore after(rig.profile() + QStringLiteral("/settings.db"));
        QCOMPARE(after.readSetting(Account, QStringLiteral("1LimitMinute")),
                 changed ? QStringLiteral("5") : QStringLiteral("0"));
    }

    // Remove Obsolete Records and Restore work on the service's own log and its own backup, with
    // the supervisor's password only: without it the log is unchanged; with it the old rows go to
    // the archive, and the backup comes back (never online, never a day less than a month ago).
    void upkeepOfTheLogNeedsTheSupervisor()
    {
        // The log is seeded before start with two rows on consecutive days two years back and one
        // row from yesterday. The block closes the log so its rows are on disk before the service
        // opens it.
        SystemServiceRig rig(QStringLiteral(TAVIRO_BINARY));
        rig.defineUsers(false);
        const QString logPath = rig.profile() + QStringLiteral("/Taviro3.mdb");
        const QDate today = QDate::currentDate();
        {
            UsageLog log;
            log.open(logPath, Key);
            log.addRow(accountRow(Account, today.addYears(-2), QTime(9, 0), 1));
            log.addRow(accountRow(Account, today.addYears(-2).addDays(1), QTime(9, 0), 1));
            log.addRow(accountRow(Account, today.addDays(-1), QTime(9, 0), 1));
        }
        QString problem;
        QVERIFY2(rig.start(&problem), qPrintable(problem));
        // The cut-off is one year back, between the old rows and yesterday's, in the ISO form the
        // service accepts.
        const QString cutOff = today.addYears(-1).toString(Qt::ISODate);

        // An empty password and a user's password are each refused for both maintenance calls, and
        // the log keeps all three rows.
        for (const QString& password : {QString(), UserPassword}) {
            const Answer remove = rig.call(QStringLiteral("RemoveObsolete"), {cutOff, password});
            QVERIFY2(!remove.ok() && remove.errors.contains(QStringLiteral("Error.WrongPassword")),
                     qPrintable(remove.all()));
            const Answer restore = rig.call(QStringLiteral("Restore"), {password});
            QVERIFY2(!restore.ok() && restore.errors.contains(QStringLiteral("Error.WrongPassword")),
                     qPrintable(restore.all()));
        }
        QCOMPARE(rowsIn(logPath), 3);
        // Even with the supervisor's password, a day that is not an ISO date and today's date are
        // both refused. Today is refused because it is less than a month back, and the row count
        // stays at three.
        for (const QString& day : {QStringLiteral("last year"), today.toString(Qt::ISODate)}) {
            const Answer refused = rig.call(QStringLiteral("RemoveObsolete"), {day, SupervisorPassword});
            QVERIFY2(!refused.ok() && refused.errors.contains(QStringLiteral("Error.Refused")),
                     qPrintable(day + refused.all()));
        }
        QCOMPARE(rowsIn(logPath), 3);

        // A backup of the three rows; a fourth written beside the service goes with the restore.
        QVERIFY2(rig.call(QStringLiteral("Backup"), {SupervisorPassword}).ok(),
                 qPrintable(rig.program().output()));
        {
            // This row is written beside the running service after the backup, so the backup holds
            // three rows while the file holds four.
            UsageLog log;
            log.open(logPath, Key);
            log.addRow(accountRow(Account, today.addDays(-2), QTime(9, 0), 1));
        }
        QCOMPARE(rowsIn(logPath), 4);
        // The restore brings back the three backed-up rows, dropping the row written after the
        // backup.
        const Answer restore = rig.call(QStringLiteral("Restore"), {SupervisorPassword});
        QVERIFY2(restore.ok(), qPrintable(restore.all()));
        QCOMPARE(rowsIn(logPath), 3);
        // Never online.
        QVERIFY(rig.call(QStringLiteral("Connect"), {Account}).ok());
        const QDeadlineTimer deadline(60'000);
        while (!rig.call(QStringLiteral("Status"), {QString()})
                    .output.contains(QStringLiteral("\"online\": true")) &&
               !deadline.hasExpired()) {
            QTest::qWait(200);
        }
        // A restore while online must be refused with Error.Refused.
        const Answer online = rig.call(QStringLiteral("Restore"), {SupervisorPassword});
        QVERIFY2(!online.ok() && online.errors.contains(QStringLiteral("Error.Refused")),
                 qPrintable(online.all()));
        QVERIFY(rig.call(QStringLiteral("Disconnect")).ok());
        QVERIFY(waitUntilOffline(rig.network()));
        // The session just closed adds a row, which can appear some time after going offline, so
        // the count is retried for up to 30 s until it reads four.
        QTRY_COMPARE_WITH_TIMEOUT(rowsIn(logPath), 4, 30'000);

        // Rows older than the cut-off, the two from two years ago, are removed, leaving
        // yesterday's and the session's. They must land in the archive file whose path
        // UsageLogArchive derives from the log path and the cut-off date.
        const Answer remove = rig.call(QStringLiteral("RemoveObsolete"), {cutOff, SupervisorPassword});
        QVERIFY2(remove.ok(), qPrintable(remove.all()));
        QCOMPARE(rowsIn(logPath), 2);
        QVERIFY(
            QFile::exists(UsageLogArchive::archivePathFor(logPath, QDate::fromString(cutOff, Qt::ISODate))));
        // Removed once: the same day again is refused.
        const Answer again = rig.call(QStringLiteral("RemoveObsolete"), {cutOff, SupervisorPassword});
        QVERIFY2(!again.ok() && again.errors.contains(QStringLiteral("Error.Refused")),
                 qPrintable(again.all()));
        QCOMPARE(rig.program().endWith(SIGTERM), 0);
    }

    // A daily limit with "HangUpIfUsed" hangs the line up with no client at all.
    void limitHangsUpWithNoClient()
    {
        SystemServiceRig rig(QStringLiteral(TAVIRO_BINARY));
        // The limit, the hang-up switch and a zero warning time go straight into the rig's
        // settings store before the service starts.
        rig.settings().writeSetting(Account, QStringLiteral("1LimitMinute"), QStringLiteral("1"));
        rig.settings().writeSetting(Account, QStringLiteral("HangUpIfUsed"), QStringLiteral("1"));
        rig.settings().writeSetting(Account, QStringLiteral("WarnMeTime"), QStringLiteral("0"));
        {
            UsageLog log;
            log.open(rig.profile() + QStringLiteral("/Taviro3.mdb"), Key);
            // A row for today of 50/3600 hours, which accountRow turns into 50 seconds, is written
            // before start so today's usage is already counted when the line comes up.
            log.addRow(accountRow(Account, QDate::currentDate(), QTime(0, 0, 1), 50 / 3600.0));
        }
        rig.network().connect(Account);
        QString problem;
        QVERIFY2(rig.start(&problem), qPrintable(problem));

        // No client is started. The hang-up must come from the service alone, and its output must
        // carry the daily-limit message.
        QVERIFY2(waitUntilOffline(rig.network()), qPrintable(rig.program().output()));
        QCOMPARE(rig.program().endWith(SIGTERM), 0);
        QVERIFY2(rig.program().output().contains(QStringLiteral("You have exceeded your Daily Time Limit!")),
                 qPrintable(rig.program().output()));
    }
};

// Supplies a main that runs the class under a QCoreApplication with no GUI. The moc include after
// it is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSystemService)
#include "tst_systemservice.moc"
