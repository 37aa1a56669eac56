// The user store, passwords, the login checks, the throttle on wrong passwords and the permission
// rules, on a real settings store and a real encrypted log.
#include "MockClock.h"
#include "MockClockDriver.h"
#include "MonitorRig.h"
#include "TempProfile.h"
#include "base/ScrambleText.h"
#include "net/ConnectionLayer.h"
#include "storage/SettingsStore.h"
#include "storage/settings/UserPermissionSettings.h"
#include "storage/settings/UsersSettings.h"
#include "users/LoginThrottle.h"
#include "users/PasswordHash.h"
#include "users/PermissionVerdict.h"
#include "users/SupervisorGate.h"
#include "users/UserEditor.h"
#include "users/UserLogin.h"
#include "users/UserStore.h"

#include <QQueue>
#include <QTest>

using namespace taviro;
using namespace Qt::StringLiterals;

namespace {

// The supervisor prompt answered from a script; counts how often it was shown.
class ScriptedSupervisor final : public SupervisorGate
{
public:
    // Keeps references to the caller's queue and counter, so both must outlive this object. The
    // tests read the counter afterwards to see how often the prompt came up.
    explicit ScriptedSupervisor(QQueue<bool>& answers, int& asked)
        : m_answers(answers)
        , m_asked(asked)
    {}
    // The flag passed in is ignored. Each call counts as one prompt and takes the next scripted
    // answer. Once the queue is empty, every further prompt is answered false, which is how a test
    // scripts a refusal without queueing one.
    bool askSupervisorPassword(bool) override
    {
        ++m_asked;
        return !m_answers.isEmpty() && m_answers.dequeue();
    }

private:
    QQueue<bool>& m_answers;
    int& m_asked;
};

// Builds permissions where only the first time window is enforced, running from start to end. The
// other times keep the UserPermissions defaults. The result is judged directly in the permission
// tests and written to a user's settings in the monitor scenarios.
UserPermissions window(QTime start, QTime end)
{
    UserPermissions permissions;
    permissions.enforced = {true, false};
    permissions.times[0] = start;
    permissions.times[1] = end;
    return permissions;
}

} // namespace

class TestUsers : public QObject
{
    Q_OBJECT

private slots:
    // Encoding writes three digits per character, so the output is always three times the input
    // length and holds only digits. The test checks this, and the round trip, for every code from
    // 1 to 876. An empty string encodes to empty and equal input gives equal output. A two-digit
    // string, too short for one character, decodes to empty.
    void scrambleRoundTripsEveryStorableCharacter()
    {
        QCOMPARE(ScrambleText::encode(QString()), QString());
        QString every;
        for (char16_t code = 1; code <= 876; ++code) {
            every += QChar(code);
        }
        // Every character at many positions, since the offset depends on the position.
        for (int shift = 0; shift < 101; shift += 7) {
            // Rotating by 0, 7, … 98 gives fifteen rotations, so each character is encoded at
            // fifteen different positions.
            const QString text = every.mid(shift) + every.left(shift);
            const QString scrambled = ScrambleText::encode(text);
            QCOMPARE(scrambled.size(), text.size() * 3);
            QVERIFY(std::all_of(scrambled.cbegin(), scrambled.cend(), [](QChar c) { return c.isDigit(); }));
            QCOMPARE(ScrambleText::decode(scrambled), text);
        }
        QCOMPARE(ScrambleText::encode(u"john"_s), ScrambleText::encode(u"john"_s));
        QCOMPARE(ScrambleText::decode(u"12"_s), QString());
    }

    // Each row gives what is typed, the key kept in settings and the name the store lists. The key
    // is trimmed, lower-cased and has its apostrophes removed. The listed name has its first
    // letter capitalised, so "  Bob's " is stored as "bobs" and listed as "Bobs".
    void namesAreStoredTrimmedLowerAndWithoutApostrophes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("blanks, capitals, apostrophe") << u"  Bob's "_s << u"bobs"_s << u"Bobs"_s;
        QTest::newRow("all capitals") << u"JOHN"_s << u"john"_s << u"John"_s;
        QTest::newRow("world") << u"World"_s << u"world"_s << u"World"_s;
        QTest::newRow("Cyrillic") << u"\u041f\u0415\u0422\u0420"_s << u"\u043f\u0435\u0442\u0440"_s
                                  << u"\u041f\u0435\u0442\u0440"_s;
    }
    void namesAreStoredTrimmedLowerAndWithoutApostrophes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        // A fresh temporary profile per row gives an empty settings database, so the only stored
        // name afterwards is the one this row saves.
        TempProfile profile;
        SettingsStore settings(profile.filePath(u"settings.db"_s));
        UserStore store(settings);
        QCOMPARE(UserEditor(store, UserEditor::Mode::Add).save(typed, u"pw"_s, u"pw"_s),
                 UserEditor::Outcome::Saved);
        QCOMPARE(UsersSettings(settings).storedNames(), QStringList{stored});
        QCOMPARE(store.users(), QStringList{shown});
        // The password check is given the listed name in capitals, so lookups go through the same
        // folding as saving.
        QVERIFY(store.checkUserPassword(shown.toUpper(), u"pw"_s));
    }

    // Names beyond Latin-1 are told apart, and the same name in other letter case is the same user.
    void namesInAnyScriptAreOneUserEachWhateverTheCase()
    {
        TempProfile profile;
        SettingsStore settings(profile.filePath(u"settings.db"_s));
        UserStore store(settings);
        UserEditor editor(store, UserEditor::Mode::Add);
        QCOMPARE(editor.save(u"\u041f\u0435\u0442\u0440"_s, u"pw"_s, u"pw"_s), UserEditor::Outcome::Saved);
        QCOMPARE(editor.save(u"\u041e\u043b\u0435\u0433"_s, u"pw2"_s, u"pw2"_s), UserEditor::Outcome::Saved);
        QCOMPARE(editor.save(u"Zo\u00eb"_s, u"pw3"_s, u"pw3"_s), UserEditor::Outcome::Saved);
        // The upper-case form of an already saved name counts as the same user even outside ASCII.
        // The save is refused with AlreadyExists and the earlier password stays.
        QCOMPARE(editor.save(u"ZO\u00cb"_s, u"pw4"_s, u"pw4"_s), UserEditor::Outcome::AlreadyExists);
        // The expected list holds the names in the order they were added.
        QCOMPARE(store.users(),
                 (QStringList{u"\u041f\u0435\u0442\u0440"_s, u"\u041e\u043b\u0435\u0433"_s, u"Zo\u00eb"_s}));
        QVERIFY(store.checkUserPassword(u"\u043f\u0435\u0442\u0440"_s, u"pw"_s));
        QVERIFY(!store.checkUserPassword(u"\u043f\u0435\u0442\u0440"_s, u"pw2"_s));
        // A lookup that mixes cases in the non-ASCII letter still finds the user saved as "Zoë".
        QVERIFY(store.checkUserPassword(u"zo\u00cb"_s, u"pw3"_s));
    }

    // Modes and outcomes travel through int columns and are cast back in the test. The rows show
    // that "Supervisor" can be set only in Supervisor mode, while "DefineUsers" is refused in
    // every mode and in any letter case. They also show that a name of blanks and apostrophes
    // alone is refused, and that passwords must match exactly, case included, and not be empty.
    void editorRefusals_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<int>("outcome");
        const int add = int(UserEditor::Mode::Add);
        const int edit = int(UserEditor::Mode::Edit);
        const int supervisor = int(UserEditor::Mode::Supervisor);
        const int nameRefused = int(UserEditor::Outcome::NameRefused);
        const int passwordsRefused = int(UserEditor::Outcome::PasswordsRefused);
        QTest::newRow("supervisor added") << add << u"Supervisor"_s << u"a"_s << u"a"_s << nameRefused;
        QTest::newRow("supervisor set")
            << supervisor << u"Supervisor"_s << u"a"_s << u"a"_s << int(UserEditor::Outcome::Saved);
        QTest::newRow("defineusers added") << add << u"DefineUsers"_s << u"a"_s << u"a"_s << nameRefused;
        QTest::newRow("defineusers edited") << edit << u"defineusers"_s << u"a"_s << u"a"_s << nameRefused;
        QTest::newRow("defineusers as supervisor")
            << supervisor << u"defineusers"_s << u"a"_s << u"a"_s << nameRefused;
        QTest::newRow("only blanks and apostrophes") << add << u" ' "_s << u"a"_s << u"a"_s << nameRefused;
        QTest::newRow("letter case differs")
            << add << u"ann"_s << u"Secret"_s << u"secret"_s << passwordsRefused;
        QTest::newRow("empty password") << add << u"ann"_s << QString() << QString() << passwordsRefused;
    }
    void editorRefusals()
    {
        QFETCH(int, mode);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(int, outcome);
        TempProfile profile;
        SettingsStore settings(profile.filePath(u"settings.db"_s));
        UserStore store(settings);
        QCOMPARE(int(UserEditor(store, UserEditor::Mode(mode)).save(name, password, confirmation)), outcome);
        // Only the supervisor row leaves a stored name, and every refusal must leave the settings
        // untouched.
        QCOMPARE(UsersSettings(settings).storedNames().size(),
                 outcome == int(UserEditor::Outcome::Saved) ? 1 : 0);
        // Even when the supervisor password is saved, users() stays empty, so the supervisor is
        // not listed among the users.
        QVERIFY(store.users().isEmpty());
    }

    void addingAStoredNameAsksBeforeReplacing()
    {
        TempProfile profile;
        SettingsStore settings(profile.filePath(u"settings.db"_s));
        UserStore store(settings);
        UserEditor adder(store, UserEditor::Mode::Add);
        QCOMPARE(adder.save(u"john"_s, u"first"_s, u"first"_s), UserEditor::Outcome::Saved);
        // Adding a stored name without confirmation answers AlreadyExists and keeps the old
        // password, so the caller can ask before replacing it.
        QCOMPARE(adder.save(u"John"_s, u"second"_s, u"second"_s), UserEditor::Outcome::AlreadyExists);
        QVERIFY(store.checkUserPassword(u"john"_s, u"first"_s));
        // The extra true argument confirms the replacement. The new password then takes over and
        // the old one stops working, while the store still lists a single user.
        QCOMPARE(adder.save(u"John"_s, u"second"_s, u"second"_s, true), UserEditor::Outcome::Saved);
        QVERIFY(store.checkUserPassword(u"john"_s, u"second"_s));
        QVERIFY(!store.checkUserPassword(u"john"_s, u"first"_s));
        QCOMPARE(store.users(), QStringList{u"John"_s});
    }

    // Two hashes of the same password differ, so each gets its own salt, and both are Argon2id
    // strings beginning "$argon2id$". Verification is case-sensitive, and a scrambled password is
    // not accepted as a hash.
    void passwordsAreHashedWithTheirOwnSalt()
    {
        const QString first = PasswordHash::hash(u"Secret"_s);
        const QString second = PasswordHash::hash(u"Secret"_s);
        QVERIFY(first.startsWith("$argon2id$"_L1));
        QVERIFY(first != second);
        QVERIFY(!first.contains("Secret"_L1));
        QVERIFY(PasswordHash::verify(first, u"Secret"_s));
        QVERIFY(!PasswordHash::verify(first, u"secret"_s));
        QVERIFY(!PasswordHash::verify(ScrambleText::encode(u"Secret"_s), u"Secret"_s));
    }

    // Seeds the store with a password in the older scrambled form, written straight to settings
    // under the lower-case key.
    void olderScrambledPasswordIsReplacedOnlyByAGoodLogin()
    {
        TempProfile profile;
        SettingsStore settings(profile.filePath(u"settings.db"_s));
        UsersSettings users(settings);
        const QString older = ScrambleText::encode(u"Open Sesame"_s);
        users.setStoredPassword(u"john"_s, older);
        UserStore store(settings);

        // Wrong passwords, including the right one in other letter case or cut short, are refused
        // and leave the scrambled value as it was.
        QVERIFY(!store.checkUserPassword(u"John"_s, u"open sesame"_s));
        QVERIFY(!store.checkUserPassword(u"John"_s, u"Open Sesam"_s));
        QCOMPARE(users.storedPassword(u"john"_s), older);

        // The first good login, here with the name in capitals, rewrites the stored value as a
        // hash, and the same password keeps working against that hash.
        QVERIFY(store.checkUserPassword(u"JOHN"_s, u"Open Sesame"_s));
        QVERIFY(PasswordHash::isHashed(users.storedPassword(u"john"_s)));
        QVERIFY(store.checkUserPassword(u"john"_s, u"Open Sesame"_s));
    }

    // Each row gives what was typed, whether the supervisor prompt was used, the expected answer
    // kind and a text the message must contain; an empty text matches any message. The store holds
    // "john" with "Pass" and the supervisor with "Boss".
    void loginChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("supervisorPrompt");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        const int incomplete = int(LoginAnswer::Kind::Incomplete);
        const int refused = int(LoginAnswer::Kind::Refused);
        QTest::newRow("user, any letter case")
            << u"JOHN"_s << u"Pass"_s << false << int(LoginAnswer::Kind::UserLoggedIn) << QString();
        QTest::newRow("password letter case")
            << u"john"_s << u"pass"_s << false << refused << u"invalid password (or user)"_s;
        // Typing the supervisor's name in the ordinary login is not a login. The answer is
        // Incomplete and points to the supervisor password.
        QTest::newRow("supervisor as a user") << u"Supervisor"_s << u"Boss"_s << false << incomplete
                                              << u"You must enter the Supervisor password"_s;
        QTest::newRow("no name") << QString() << u"Pass"_s << false << incomplete
                                 << u"You cannot login as the Supervisor"_s;
        QTest::newRow("no password") << u"john"_s << QString() << false << incomplete
                                     << u"User Name and Password"_s;
        // "World" has no stored password here, so it is refused like any unknown user.
        QTest::newRow("world not stored")
            << u"World"_s << u"x"_s << false << refused << u"invalid password"_s;
        QTest::newRow("supervisor prompt") << u"Supervisor"_s << u"Boss"_s << true
                                           << int(LoginAnswer::Kind::SupervisorConfirmed) << QString();
        QTest::newRow("supervisor wrong")
            << u"Supervisor"_s << u"boss"_s << true << refused << u"invalid Supervisor password"_s;
    }
    void loginChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, supervisorPrompt);
        QFETCH(int, kind);
        QFETCH(QString, message);
        TempProfile profile;
        SettingsStore settings(profile.filePath(u"settings.db"_s));
        UserStore store(settings);
        store.saveUserPassword(u"john"_s, u"Pass"_s);
        // Saving under the name supervisor gives the supervisor prompt a password to check.
        store.saveUserPassword(u"supervisor"_s, u"Boss"_s);
        MockClock clock;
        // The throttle runs on a mock clock, and with no failures yet it does not make this single
        // attempt wait.
        LoginThrottle throttle(clock);
        const LoginAnswer answer = UserLogin(store, throttle).submit(name, password, supervisorPrompt);
        QCOMPARE(int(answer.kind), kind);
        QVERIFY2(answer.message.contains(message), qPrintable(answer.message));
        if (answer.kind == LoginAnswer::Kind::UserLoggedIn) {
            // The logged-in user comes back in its listed form, "John", whatever case was typed.
            QCOMPARE(answer.user, u"John"_s);
        }
    }

    // With no supervisor password stored, the supervisor prompt refuses any input. Once World has
    // a stored password it logs in like any user and is listed as "World".
    void worldLogsInOnlyAsAStoredUserAndNoSupervisorMeansRefused()
    {
        TempProfile profile;
        SettingsStore settings(profile.filePath(u"settings.db"_s));
        UserStore store(settings);
        MockClock clock;
        LoginThrottle throttle(clock);
        UserLogin login(store, throttle);
        QCOMPARE(login.submit(u"Supervisor"_s, u"anything"_s, true).kind, LoginAnswer::Kind::Refused);
        QVERIFY(!store.hasSupervisorPassword());
        store.saveUserPassword(u"world"_s, u"globe"_s);
        QCOMPARE(store.users(), QStringList{u"World"_s});
        QCOMPARE(login.submit(u"world"_s, u"globe"_s, false).user, u"World"_s);
    }

    // The throttle counts wrong passwords in a row against the mock clock. The first FreeAttempts
    // refusals cost nothing. After that, each attempt must wait, starting at one second and
    // doubling with each further failure up to a thirty-second cap: 1, 2, 4, 8, 16, then 30
    // instead of 32.
    void wrongPasswordsInARowSlowDownFurtherAttempts()
    {
        TempProfile profile;
        SettingsStore settings(profile.filePath(u"settings.db"_s));
        UserStore store(settings);
        store.saveUserPassword(u"supervisor"_s, u"Boss"_s);
        MockClock clock;
        LoginThrottle throttle(clock);
        UserLogin login(store, throttle);
        for (int attempt = 0; attempt < LoginThrottle::FreeAttempts; ++attempt) {
            QCOMPARE(login.submit(u"supervisor"_s, u"guess"_s, true).kind, LoginAnswer::Kind::Refused);
        }
        // Even the right password waits its turn, and is checked once the wait is over.
        const LoginAnswer waiting = login.submit(u"supervisor"_s, u"Boss"_s, true);
        // A Wait answer gives the seconds left, and the test expects five failures in a row at
        // this point.
        QCOMPARE(waiting.kind, LoginAnswer::Kind::Wait);
        QCOMPARE(waiting.waitSeconds, 1);
        QCOMPARE(throttle.failuresInARow(), 5);

        QList<int> waits;
        for (int attempt = 0; attempt < 7; ++attempt) {
            waits << throttle.secondsToWait();
            // Advancing the mock clock by exactly the reported wait ends it, so each guess is
            // checked, refused and doubles the next wait.
            clock.advanceSeconds(throttle.secondsToWait());
            QCOMPARE(login.submit(u"supervisor"_s, u"guess"_s, true).kind, LoginAnswer::Kind::Refused);
        }
        QCOMPARE(waits, (QList<int>{1, 2, 4, 8, 16, 30, 30}));
        clock.advanceSeconds(throttle.secondsToWait());
        // Once the wait has passed, the right password is accepted, and the success clears both
        // the failure count and the wait.
        QCOMPARE(login.submit(u"supervisor"_s, u"Boss"_s, true).kind, LoginAnswer::Kind::SupervisorConfirmed);
        QCOMPARE(throttle.secondsToWait(), 0);
        QCOMPARE(throttle.failuresInARow(), 0);
    }

    // The rows rely on the UserPermissions default times. The first window runs from 07:00 to
    // 09:00 with both ends allowed, and the second takes in 20:30 and 22:00. Times count to the
    // second, so 09:00:00.999 still counts as 09:00:00, while 09:00:01 is outside.
    void permissionVerdicts_data()
    {
        QTest::addColumn<QTime>("now");
        QTest::addColumn<bool>("secondWindowOnly");
        QTest::addColumn<int>("verdict");
        const int allowed = int(PermissionVerdict::Allowed);
        const int outside = int(PermissionVerdict::OutsideHours);
        QTest::newRow("first start") << QTime(7, 0) << false << allowed;
        QTest::newRow("first end") << QTime(9, 0) << false << allowed;
        QTest::newRow("second inside") << QTime(20, 30) << false << allowed;
        QTest::newRow("a second late") << QTime(9, 0, 1) << false << outside;
        QTest::newRow("noon") << QTime(12, 0) << false << outside;
        QTest::newRow("late milliseconds count as the second") << QTime(9, 0, 0, 999) << false << allowed;
        QTest::newRow("second only: first plays no part") << QTime(8, 0) << true << outside;
        QTest::newRow("second only: inside") << QTime(22, 0) << true << allowed;
    }
    void permissionVerdicts()
    {
        QFETCH(QTime, now);
        QFETCH(bool, secondWindowOnly);
        QFETCH(int, verdict);
        UserPermissions permissions;
        // Only enforced windows take part: with the first switched off, 08:00 is outside even
        // though it lies in the first window's hours. No usage is passed, so only the windows
        // decide.
        permissions.enforced = {!secondWindowOnly, true};
        QCOMPARE(int(judgePermission(permissions, {}, now)), verdict);
    }

    // A limit of 0 means no limit. Reaching the limit exactly is allowed, and one second more
    // (1/3600 of an hour) is over it.
    void usageLimitVerdicts_data()
    {
        QTest::addColumn<double>("limit");
        QTest::addColumn<double>("hoursUsed");
        QTest::addColumn<int>("verdict");
        QTest::newRow("exactly the limit") << 2.0 << 2.0 << int(PermissionVerdict::Allowed);
        QTest::newRow("a second over") << 2.0 << 2.0 + 1.0 / 3600 << int(PermissionVerdict::OverLimit);
        QTest::newRow("no limit") << 0.0 << 100.0 << int(PermissionVerdict::Allowed);
        QTest::newRow("no sessions") << 1.0 << 0.0 << int(PermissionVerdict::Allowed);
    }
    void usageLimitVerdicts()
    {
        QFETCH(double, limit);
        QFETCH(double, hoursUsed);
        QFETCH(int, verdict);
        // Over the limit is refused even inside an allowed window.
        UserPermissions permissions = window(QTime(0, 0), QTime(23, 59, 59));
        permissions.usageLimit = limit;
        // The first UsageSums field carries the hours used. The window covers the day up to
        // 23:59:59, so at noon only the limit can refuse.
        QCOMPARE(int(judgePermission(permissions, UsageSums{hoursUsed, 0, 1}, QTime(12, 0))), verdict);
    }

    // Day gives today alone, and Month gives the first to the last day of today's month, 28 days
    // in this case. Always gives a fixed start with a null end date.
    void limitPeriods()
    {
        const QDate today(2026, 2, 14);
        QCOMPARE(limitPeriodDays(UserPermissions::LimitPeriod::Day, today), std::pair(today, today));
        QCOMPARE(limitPeriodDays(UserPermissions::LimitPeriod::Month, today),
                 std::pair(QDate(2026, 2, 1), QDate(2026, 2, 28)));
        QCOMPARE(limitPeriodDays(UserPermissions::LimitPeriod::Always, today),
                 std::pair(QDate(1999, 1, 1), QDate()));
    }

    // Reading a user with nothing stored yields the defaults: neither window enforced and the
    // fourth time at 22:00. A write followed by a read gives back every field written.
    void permissionsReadBackWithTheirDefaults()
    {
        TempProfile profile;
        SettingsStore settings(profile.filePath(u"settings.db"_s));
        UserPermissionSettings john(settings, u"John"_s);
        const UserPermissions defaults = john.read();
        QCOMPARE(defaults.times[3], QTime(22, 0));
        QVERIFY(!defaults.enforced[0] && !defaults.enforced[1]);
        UserPermissions changed = window(QTime(7, 30), QTime(8, 15, 5));
        changed.usageLimit = 2.5;
        changed.unit = UserPermissions::LimitUnit::Megabytes;
        changed.period = UserPermissions::LimitPeriod::Always;
        QVERIFY(john.write(changed));
        const UserPermissions back = john.read();
        QCOMPARE(back.times, changed.times);
        QCOMPARE(back.enforced, changed.enforced);
        QCOMPARE(back.usageLimit, 2.5);
        QCOMPARE(back.unit, UserPermissions::LimitUnit::Megabytes);
        QCOMPARE(back.period, UserPermissions::LimitPeriod::Always);
        // Names and contents are both scrambled.
        for (const QString& name : settings.listSettingNames(u"Options"_s)) {
            // Only the setting names are checked here: none of them under Options may show the
            // user in plain text.
            QVERIFY(!name.contains("John"_L1));
        }
    }

    // Online at 09:00:01 with a window to 09:00: the dialog; the supervisor's password lets the user
    // stay to the session's end; the next session asks again.
    void refusedUserOnlineNeedsTheSupervisorUntilTheSessionEnds()
    {
        // The rig starts five seconds before John's window ends at 09:00, with a single true
        // answer queued.
        MonitorRig rig(QDateTime(QDate(2026, 3, 14), QTime(8, 59, 55)));
        QQueue<bool> answers{{true}};
        int asked = 0;
        rig.app().hooks().setSupervisor(std::make_unique<ScriptedSupervisor>(answers, asked));
        rig.app().supervision().setUsersEnabled(true);
        UserPermissionSettings(*rig.settings, u"John"_s).write(window(QTime(7, 0), QTime(9, 0)));
        rig.app().sessionLogin().logIn(u"John"_s, false);
        rig.network.connect(MonitorRig::Account);
        rig.tickAfter(0); // 08:59:55, allowed
        // The window's end is inclusive, so at 09:00:00 no request has come yet.
        rig.tickFor(5);   // 09:00:00, still allowed
        QCOMPARE(rig.prompts.limitRequests().size(), 0);
        // At 09:00:05 John is outside his hours. One limit request comes, titled "User Not
        // Allowed" and addressed to him by name, and the supervisor is asked once.
        rig.tickFor(5); // 09:00:05, refused
        QCOMPARE(rig.prompts.limitRequests().size(), 1);
        QCOMPARE(rig.prompts.limitRequests().first().title, u"User Not Allowed"_s);
        QVERIFY(
            rig.prompts.limitRequests().first().message.startsWith("John, you do not have permission"_L1));
        QCOMPARE(asked, 1);
        // The true answer sets the override, so the next minute passes with no second request and
        // the line stays up.
        QVERIFY(rig.app().supervision().supervisorOverride());
        rig.tickFor(60);
        QCOMPARE(rig.prompts.limitRequests().size(), 1);
        QVERIFY(rig.app().monitor().isOnline());

        rig.network.disconnect();
        rig.tickAfter(1);
        rig.app().sessionLogin().logIn(u"John"_s, false);
        // The next session asks again at its start; no password this time, so the line is hung up
        // (the hang-up waits on the clock).
        MockClockDriver driver(rig.clock);
        // The driver runs only around the connect, so the ticks after it decide the time again.
        driver.start();
        rig.network.connect(MonitorRig::Account);
        rig.tickAfter(1);
        driver.stop();
        QCOMPARE(rig.prompts.limitRequests().size(), 2);
        // The queue is empty by now, so the second prompt is answered false and no override is
        // set.
        QCOMPARE(asked, 2);
        QVERIFY(!rig.app().supervision().supervisorOverride());
        rig.tickAfter(1);
        // One more tick lets the hang-up finish, and the monitor is then offline.
        QVERIFY(!rig.app().monitor().isOnline());
    }

    // John is let stay by the supervisor; Mary, who logs in during the same session, is asked about
    // on her own; after the session John, still outside his hours, cannot dial.
    void theSupervisorsOverrideIsForOneUserAndOneSession()
    {
        // The rig starts at 09:30, after both users' windows have ended, so every check refuses.
        // The script answers true to the first prompt and false to the second.
        MonitorRig rig(QDateTime(QDate(2026, 3, 14), QTime(9, 30, 0)));
        QQueue<bool> answers{{true, false}};
        int asked = 0;
        rig.app().hooks().setSupervisor(std::make_unique<ScriptedSupervisor>(answers, asked));
        rig.app().supervision().setUsersEnabled(true);
        for (const QString& user : {u"John"_s, u"Mary"_s}) {
            UserPermissionSettings(*rig.settings, user).write(window(QTime(7, 0), QTime(9, 0)));
        }
        MockClockDriver driver(rig.clock);
        // The driver moves the mock clock for the rest of the test, since the hang-up after Mary's
        // refusal also waits on it.
        driver.start();
        rig.app().sessionLogin().logIn(u"John"_s, false);
        rig.network.connect(MonitorRig::Account);
        rig.tickFor(10);
        // The first answer lifts John's refusal and the line stays up.
        QCOMPARE(asked, 1);
        QVERIFY(rig.app().monitor().isOnline());

        // Mary's login in the same session brings a request of her own, because the override given
        // for John does not cover her.
        rig.app().sessionLogin().logIn(u"Mary"_s, false);
        rig.tickFor(10);
        QCOMPARE(rig.prompts.limitRequests().size(), 2);
        QVERIFY(rig.prompts.limitRequests().last().message.startsWith("Mary, "_L1));
        QCOMPARE(asked, 2);
        // The false answer drops the connection at once, and the monitor sees the line down after
        // one more tick.
        QVERIFY(!rig.app().connection().isConnected());
        rig.tickAfter(1);
        QVERIFY(!rig.app().monitor().isOnline());

        // In the next session John is again outside his hours. The override covered only the
        // earlier session, so the check refuses and he is told once that he cannot connect.
        rig.app().sessionLogin().logIn(u"John"_s, false);
        QVERIFY(!rig.app().hooks().permissions().checkUserPermission());
        QCOMPARE(rig.prompts.count(u"John, you do not have permission to use the Internet at this time.  You "
                                   u"cannot connect"_s),
                 1);
    }

    // The unit picks which usage sum meets the limit. In the first row the hours run one second
    // over an hour's limit. In the second only an hour is used, but 150 MB exceeds the 100 MB
    // limit.
    void userOverTheDailyLimitIsRefusedBeforeDialling_data()
    {
        QTest::addColumn<double>("limit");
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("hours");
        QTest::addColumn<double>("megabytes");
        QTest::newRow("an hour's limit, a second over")
            << 1.0 << int(UserPermissions::LimitUnit::Hours) << 1 + 1.0 / 3600 << 3.0;
        QTest::newRow("100 MB limit, 150 MB in an hour")
            << 100.0 << int(UserPermissions::LimitUnit::Megabytes) << 1.0 << 150.0;
    }

    void userOverTheDailyLimitIsRefusedBeforeDialling()
    {
        QFETCH(double, limit);
        QFETCH(int, unit);
        QFETCH(double, hours);
        QFETCH(double, megabytes);
        MonitorRig rig(QDateTime(QDate(2026, 3, 14), QTime(12, 0, 0)));
        rig.app().supervision().setUsersEnabled(true);
        UserPermissions permissions;
        // Only the limit and unit are set; the time windows keep their defaults.
        permissions.usageLimit = limit;
        permissions.unit = static_cast<UserPermissions::LimitUnit>(unit);
        UserPermissionSettings(*rig.settings, u"Ann"_s).write(permissions);
        SessionRow used;
        used.Date = QDate(2026, 3, 14);
        used.TimeLogOn = QTime(8, 0);
        used.TotalSessionTime = hours;
        used.TotalSessionData = megabytes;
        used.TimeLogOff = QTime(9, 0, 1);
        used.ISPName = MonitorRig::Account;
        // The row is logged under the lower-case name and still counts against "Ann".
        used.User = u"ann"_s;
        rig.log().addRow(used);
        rig.app().sessionLogin().logIn(u"Ann"_s, false);

        // The check refuses before any dialling and reports the overrun once in a message, with no
        // limit request raised.
        QVERIFY(!rig.app().hooks().permissions().checkUserPermission());
        QCOMPARE(rig.prompts.count(u"Ann, you have already exceeded your alloted usage"_s), 1);
        QCOMPARE(rig.prompts.limitRequests().size(), 0);
        // World is never restricted.
        rig.app().supervision().setCurrentUser(u"World"_s);
        QVERIFY(rig.app().hooks().permissions().checkUserPermission());
    }

    // Headless: nobody can answer, so a refusal is reported once and the line stays up.
    void unattendedRefusalIsReportedAndKeepsTheLine()
    {
        MonitorRig rig(QDateTime(QDate(2026, 3, 14), QTime(12, 0, 0)));
        rig.app().supervision().setUsersEnabled(true);
        // Unattended supervision reports once that it needs the desktop program, then carries on
        // with nobody to answer prompts.
        rig.app().superviseUnattended();
        QCOMPARE(rig.prompts.count(u"Supervision needs the desktop program"_s), 1);
        UserPermissionSettings(*rig.settings, u"John"_s).write(window(QTime(7, 0), QTime(9, 0)));
        rig.network.connect(MonitorRig::Account);
        rig.tickAfter(0);
        // A session that starts with nobody logged in is reported once.
        QCOMPARE(rig.prompts.count(u"A session has started with nobody logged in"_s), 1);
        rig.app().sessionLogin().logIn(u"John"_s, false);
        rig.tickFor(30);
        // John is outside his hours at noon. The refusal is reported once across thirty seconds of
        // ticks, no limit request is raised, and the line stays up.
        QCOMPARE(rig.prompts.count(u"User Not Allowed"_s), 1);
        QCOMPARE(rig.prompts.limitRequests().size(), 0);
        QVERIFY(rig.app().monitor().isOnline());
    }

    void loginDuringASessionSplitsItsRow()
    {
        MonitorRig rig(QDateTime(QDate(2026, 3, 14), QTime(10, 0, 0)));
        rig.app().supervision().setUsersEnabled(true);
        rig.network.connect(MonitorRig::Account);
        rig.tickAfter(0);
        rig.tickFor(120);
        // A login during a session closes the row so far at 10:02:00, with World as its user, and
        // opens a new row for John from that time.
        rig.app().sessionLogin().logIn(u"John"_s, false); // 10:02:00
        rig.tickFor(60);
        const auto earlier = rig.row(QDate(2026, 3, 14), QTime(10, 0, 0));
        const auto later = rig.row(QDate(2026, 3, 14), QTime(10, 2, 0));
        QVERIFY(earlier && later);
        QCOMPARE(earlier->User, u"World"_s);
        QCOMPARE(earlier->TimeLogOff, QTime(10, 2, 0));
        QCOMPARE(later->User, u"John"_s);

        // A login forced at the start of a session takes the whole session.
        rig.network.disconnect();
        rig.tickAfter(1);
        rig.network.connect(MonitorRig::Account);
        rig.tickAfter(1); // 10:03:02
        // With the second argument true the login is forced, so the row that began at 10:03:02 is
        // given to Ann instead of being split, and no row starts at 10:03:03.
        rig.app().sessionLogin().logIn(u"Ann"_s, true);
        rig.tickFor(3);
        const auto forced = rig.row(QDate(2026, 3, 14), QTime(10, 3, 2));
        QVERIFY(forced);
        QCOMPARE(forced->User, u"Ann"_s);
        QVERIFY(!rig.row(QDate(2026, 3, 14), QTime(10, 3, 3)));
    }
};

// Runs the tests with a core application object only, with no GUI.
QTEST_GUILESS_MAIN(TestUsers)
#include "tst_users.moc"
