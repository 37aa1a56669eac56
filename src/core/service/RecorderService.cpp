/*
 * Serves the recorder on the system bus. Reads answer at once: status, totals and accounts come as
 * JSON from an in-process command-line run, history comes in pages from the usage log, and
 * settings are read with the secret ones withheld. Every change goes through runGuarded. It runs
 * the change for a root caller, for a caller that gives the right supervisor's password (counted
 * by the one shared m_throttle), or, when no password is given, after a delayed polkit answer. The
 * constructor hands the login and supervisor gates to the core's hooks and relays their signals,
 * the prompts' and the monitor's as bus signals. Errors reach the caller only through refuse, and
 * only when the call came over D-Bus.
 */
#include "service/RecorderService.h"

#include "RecorderAdaptor.h"
#include "service/PolkitAuthorization.h"
#include "service/ServiceLoginGate.h"
#include "service/ServicePrompts.h"
#include "service/ServiceSettingRules.h"
#include "service/ServiceSupervisorGate.h"

#include "app/Application.h"
#include "cli/CliRunner.h"
#include "cli/JsonOutput.h"
#include "cli/MachineValues.h"
#include "maintenance/DatabaseCommands.h"
#include "models/ConnectCommands.h"
#include "net/ConnectionLayer.h"
#include "options/IdentificationSwitch.h"
#include "session/HangUp.h"
#include "storage/SettingsStore.h"
#include "storage/usagelog/UsageLogError.h"
#include "users/UserLogin.h"
#include "users/UserStore.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QFileInfo>

#include <algorithm>

namespace taviro {

namespace {

// D-Bus error names that clients tell failures apart by. WrongPassword also answers a polkit
// refusal, and Wait answers the throttle's growing pauses.
const QString WrongPasswordError = QStringLiteral("org.orvelle.Taviro1.Error.WrongPassword");
const QString WaitError = QStringLiteral("org.orvelle.Taviro1.Error.Wait");
const QString RefusedError = QStringLiteral("org.orvelle.Taviro1.Error.Refused");
const QString FailedError = QStringLiteral("org.orvelle.Taviro1.Error.Failed");

// Upper bound of one History page: a limit of 5000 is clamped to 1000, and -3 to 0.
constexpr int LongestHistoryPage = 1000;

QString notAskedMessage()
{
    return QCoreApplication::translate("RecorderService",
                                       "The supervisor's password is not being asked for.");
}

// The %n form picks the plural from `seconds`, which is passed as the count.
QString waitMessage(int seconds)
{
    return QCoreApplication::translate("RecorderService",
                                       "Too many wrong passwords: the next one is checked in %n second(s).",
                                       nullptr, seconds);
}

} // namespace

// `core` is captured by reference in both lambdas below, so it must outlive the gates that hold
// them.
RecorderService::RecorderService(Application& core, ServicePrompts& prompts, QObject* parent)
    : QObject(parent)
    , m_core(core)
    , m_prompts(prompts)
    , m_throttle(core.clock())
{
    const auto online = [&core] {
        return core.monitor().isOnline();
    };
    const auto hangUp = [&core] {
        hangUpReportingFailure(core.connection(), core.errors(),
                               sessionEntryName(core.connection(), core.recorder()));
    };
    // The raw pointer is taken before the unique_ptr moves into core.hooks(). From then on the
    // service keeps only that raw pointer to a gate the hooks hold.
    auto loginGate = std::make_unique<ServiceLoginGate>(core.settings(), online, hangUp);
    m_loginGate = loginGate.get();
    core.hooks().setLogin(std::move(loginGate));
    auto supervisorGate = std::make_unique<ServiceSupervisorGate>(online);
    m_supervisorGate = supervisorGate.get();
    core.hooks().setSupervisor(std::move(supervisorGate));

    // Each of these connections turns an internal signal into the bus signal of the same meaning,
    // so the desktop clients follow the gates, the prompts and the monitor's ticks.
    connect(m_loginGate, &ServiceLoginGate::loginRequested, this, &RecorderService::LoginRequested);
    connect(m_loginGate, &ServiceLoginGate::countdownTicked, this, &RecorderService::ForcedLoginCountdown);
    connect(m_supervisorGate, &ServiceSupervisorGate::supervisorQuestion, this,
            &RecorderService::SupervisorQuestion);
    connect(&m_prompts, &ServicePrompts::warning, this, &RecorderService::Warning);
    connect(&m_prompts, &ServicePrompts::usageLimitQuestion, this, &RecorderService::UsageLimitQuestion);
    connect(&core.monitor(), &Monitor::ticked, this, &RecorderService::FiguresChanged);
    connect(&core.monitor(), &Monitor::currentUserChanged, this, &RecorderService::CurrentUserChanged);
    // The adaptor is parented to this object and must exist before publishOn registers the object,
    // so that its interface is exported.
    new RecorderAdaptor(this);
}

RecorderService::~RecorderService() = default;

// The object is registered before the name is taken, so a client that finds the name also finds
// the object. If the name is refused, the object is unregistered again. `problem` must not be
// null.
bool RecorderService::publishOn(QDBusConnection bus, QString* problem)
{
    if (!bus.isConnected()) {
        *problem = bus.lastError().message();
        return false;
    }
    if (!bus.registerObject(ObjectPath, this)) {
        *problem = bus.lastError().message();
        return false;
    }
    if (!bus.registerService(ServiceName)) {
        *problem = bus.lastError().message();
        bus.unregisterObject(ObjectPath);
        return false;
    }
    return true;
}

QString RecorderService::currentUser() const
{
    return m_core.supervision().currentUser();
}

bool RecorderService::isOnline() const
{
    return m_core.monitor().isOnline();
}

// Runs the same command the command line offers, in JSON, over the settings file's folder. Bad
// input becomes Refused and an unreadable log becomes Failed. After an error reply the returned
// output is not what the caller gets.
QString RecorderService::commandLineAnswer(CliCommand command, const QString& account)
{
    CliRequest request;
    request.command = command;
    request.format = OutputFormat::Json;
    request.account = account;
    const CliOutcome outcome =
        CliRunner(QFileInfo(m_core.settings().filePath()).absolutePath(), m_core.clock()).run(request);
    if (outcome.exitStatus == CliOutcome::BadInput) {
        refuse(RefusedError, outcome.errors.trimmed());
    } else if (outcome.exitStatus == CliOutcome::Unreadable) {
        refuse(FailedError, outcome.errors.trimmed());
    }
    return outcome.output;
}

QString RecorderService::Status(const QString& account)
{
    return commandLineAnswer(CliCommand::Status, account);
}

QString RecorderService::Totals(const QString& account)
{
    return commandLineAnswer(CliCommand::Totals, account);
}

QString RecorderService::Accounts()
{
    return commandLineAnswer(CliCommand::Accounts, {});
}

// An open log is required before anything else is checked, so a closed log answers Failed even for
// a malformed page start.
QString RecorderService::History(const QString& beforeDate, const QString& beforeTimeLogOn, int limit)
{
    if (!m_core.usageLog().isOpen()) {
        refuse(FailedError, QCoreApplication::translate("RecorderService", "No usage log is open."));
        return {};
    }
    std::optional<SessionKey> before;
    // Both strings empty means the newest page. Otherwise both must give a valid key: a day with
    // an empty time yields an invalid QTime, and the SessionKey's own isValid decides.
    if (!beforeDate.isEmpty() || !beforeTimeLogOn.isEmpty()) {
        before = SessionKey{parseIsoDate(beforeDate).value_or(QDate()),
                            QTime::fromString(beforeTimeLogOn, QStringLiteral("HH:mm:ss"))};
        if (!before->isValid()) {
            refuse(RefusedError, QCoreApplication::translate("RecorderService",
                                                             "A page begins before a day (YYYY-MM-DD) and a "
                                                             "time (HH:MM:SS), or with neither."));
            return {};
        }
    }
    QList<SessionRow> rows;
    try {
        // A UsageLogError during the read becomes Failed, with the log's own message.
        rows = m_core.usageLog().rowsBefore(before, std::clamp(limit, 0, LongestHistoryPage));
    } catch (const UsageLogError& error) {
        refuse(FailedError, error.message());
        return {};
    }
    QString json = JsonOutput::logBegin();
    for (const SessionRow& row : rows) {
        // The address comparison marks the first row, so the JSON writer knows where no separator
        // goes.
        JsonOutput::appendLogRow(json, row, &row == &rows.first());
    }
    // The closing part is told whether the list was empty.
    return json + JsonOutput::logEnd(rows.isEmpty());
}

// Secret settings are refused before any read, so their values never leave the service.
QString RecorderService::Setting(const QString& section, const QString& name)
{
    if (ServiceSettingRules::isSecret(section, name)) {
        refuse(RefusedError,
               QCoreApplication::translate("RecorderService", "This setting is not given out."));
        return {};
    }
    return m_core.settings().readSetting(section, name);
}

// Wrong login passwords feed the same m_throttle that guards the supervisor's password. A Wait
// answer carries the seconds left.
void RecorderService::LogIn(const QString& user, const QString& password)
{
    UserStore store(m_core.settings());
    const LoginAnswer answer = UserLogin(store, m_throttle).submit(user, password, false);
    switch (answer.kind) {
    case LoginAnswer::Kind::Incomplete:
        refuse(RefusedError, answer.message);
        return;
    case LoginAnswer::Kind::Wait:
        refuse(WaitError, waitMessage(answer.waitSeconds));
        return;
    case LoginAnswer::Kind::Refused:
        refuse(WrongPasswordError, answer.message);
        return;
    case LoginAnswer::Kind::SupervisorConfirmed:
    case LoginAnswer::Kind::UserLoggedIn:
        break;
    }
    // A login that answers the service's own request (online, unidentified, while users must
    // identify themselves) takes the whole session, as the forced login of the window does.
    const bool forced = m_loginGate->isCountingDown() ||
                        (m_core.supervision().usersEnabled() && m_core.monitor().isOnline() &&
                         m_core.supervision().nobodyLoggedIn());
    // The gate's pending request is closed before the session switches to the new user.
    m_loginGate->loginDone();
    m_core.sessionLogin().logIn(answer.user, forced);
}

void RecorderService::LogOut()
{
    // Logging out means logging in the World user, not forced.
    m_core.sessionLogin().logIn(Supervision::World, false);
    // Nobody may stay online unidentified: the login is asked for as at a session's start.
    if (m_core.supervision().usersEnabled() && m_core.monitor().isOnline()) {
        m_loginGate->forceLogin();
    }
}

ConnectCommands RecorderService::connectCommands() const
{
    return ConnectCommands(m_core.monitor(), m_core.connection(), m_core.recorder(), m_core.totals(),
                           m_core.totalsRefresh(), m_core.hooks(), m_core.prompts(), m_core.errors());
}

// Entries are matched exactly against the system's list, so a name the list lacks never reaches
// connectTo.
void RecorderService::Connect(const QString& entry)
{
    // The name reaches the dial command, run as root: only an entry the system lists.
    if (!m_core.connection().listEntries().contains(entry)) {
        refuse(RefusedError,
               QCoreApplication::translate("RecorderService", "There is no entry \"%1\".").arg(entry));
        return;
    }
    connectCommands().connectTo(entry);
}

void RecorderService::Disconnect()
{
    // Only the false result of disconnectActive is answered, as Failed.
    if (!connectCommands().disconnectActive()) {
        refuse(FailedError, ConnectCommands::disconnectErrorMessage());
    }
}

void RecorderService::AnswerSupervisor(const QString& supervisorPassword)
{
    // Checked before the password, so a stray answer costs no password attempt.
    if (!m_supervisorGate->isAsking()) {
        refuse(RefusedError, notAskedMessage());
        return;
    }
    // The question is checked again inside the change, because a polkit answer can arrive after it
    // ended.
    runGuarded(supervisorPassword, [this]() -> std::optional<Failure> {
        // polkit's answer may come after the question has ended.
        if (!m_supervisorGate->isAsking()) {
            return Failure{RefusedError, notAskedMessage()};
        }
        m_supervisorGate->confirm();
        return std::nullopt;
    });
}

void RecorderService::AnswerUsageLimit(bool continueOnline)
{
    // When the prompts take the answer, nothing more is done.
    if (m_prompts.answerUsageLimit(continueOnline ? UsageLimitAnswer::Continue
                                                  : UsageLimitAnswer::Disconnect)) {
        return;
    }
    // The question that went out without a countdown has been answered already (Continue).
    if (!continueOnline && m_core.monitor().isOnline()) {
        Disconnect();
    }
}

void RecorderService::SetSetting(const QString& section, const QString& name, const QString& value,
                                 const QString& supervisorPassword)
{
    // Both checks come before runGuarded, so a refused setting never costs a password attempt or a
    // polkit dialog.
    if (ServiceSettingRules::isServiceOwn(section, name)) {
        refuse(RefusedError, QCoreApplication::translate(
                                 "RecorderService", "This setting cannot be changed through the service."));
        return;
    }
    if (section.trimmed().isEmpty() || name.trimmed().isEmpty()) {
        refuse(RefusedError,
               QCoreApplication::translate("RecorderService", "A setting needs a section and a name."));
        return;
    }
    runGuarded(supervisorPassword, [this, section, name, value]() -> std::optional<Failure> {
        if (!m_core.settings().writeSetting(section, name, value)) {
            return Failure{FailedError, QCoreApplication::translate("RecorderService",
                                                                    "The setting could not be stored.")};
        }
        return std::nullopt;
    });
}

void RecorderService::OverrideLimits(const QString& supervisorPassword)
{
    runGuarded(supervisorPassword, [this]() -> std::optional<Failure> {
        m_core.supervision().setLimitsOverridden(true);
        return std::nullopt;
    });
}

void RecorderService::Backup(const QString& supervisorPassword)
{
    runGuarded(supervisorPassword, [this]() -> std::optional<Failure> {
        // The Grant on the supervisor gate is held while the database command runs and ends when
        // the lambda returns.
        ServiceSupervisorGate::Grant granted(*m_supervisorGate);
        m_core.databaseCommands().backupNow();
        return std::nullopt;
    });
}

void RecorderService::Repair(const QString& supervisorPassword)
{
    runGuarded(supervisorPassword, [this]() -> std::optional<Failure> {
        ServiceSupervisorGate::Grant granted(*m_supervisorGate);
        m_core.databaseCommands().repair();
        return std::nullopt;
    });
}

QStringList RecorderService::SettingNames(const QString& section)
{
    // An empty name asks whether the whole section is secret. The names that are still listed are
    // then filtered one by one.
    if (ServiceSettingRules::isSecret(section, {})) {
        refuse(RefusedError,
               QCoreApplication::translate("RecorderService", "This setting is not given out."));
        return {};
    }
    QStringList names = m_core.settings().listSettingNames(section);
    names.removeIf([&section](const QString& name) { return ServiceSettingRules::isSecret(section, name); });
    return names;
}

void RecorderService::CheckSupervisorPassword(const QString& supervisorPassword)
{
    // The change does nothing: the plain or error reply alone tells whether the password passes,
    // and wrong tries still count in the throttle.
    runGuarded(supervisorPassword, []() -> std::optional<Failure> { return std::nullopt; });
}

QStringList RecorderService::Users()
{
    return UserStore(m_core.settings()).users();
}

void RecorderService::RemoveObsolete(const QString& cutOffDay, const QString& supervisorPassword)
{
    // The day is parsed before the guard, so a malformed day never reaches the password check.
    const std::optional<QDate> cutOff = parseIsoDate(cutOffDay);
    if (!cutOff) {
        refuse(RefusedError,
               QCoreApplication::translate("RecorderService",
                                           "Obsolete records are removed up to a day (YYYY-MM-DD)."));
        return;
    }
    runGuarded(supervisorPassword, [this, day = *cutOff] {
        return upkeep([this, day] { return m_core.databaseCommands().removeObsoleteRecordsThrough(day); });
    });
}

void RecorderService::Restore(const QString& supervisorPassword)
{
    runGuarded(supervisorPassword,
               [this] { return upkeep([this] { return m_core.databaseCommands().restoreOwnBackup(); }); });
}

// On a closed log or a read error the caller gets a Failed error, and an in-process caller gets 0.
qlonglong RecorderService::RowCount()
{
    try {
        if (m_core.usageLog().isOpen()) {
            return m_core.usageLog().rowCount();
        }
        refuse(FailedError, QCoreApplication::translate("RecorderService", "No usage log is open."));
    } catch (const UsageLogError& error) {
        refuse(FailedError, error.message());
    }
    return 0;
}

bool RecorderService::UserIdentification()
{
    return m_core.supervision().usersEnabled();
}

// The password is passed twice, as its own confirmation. Every outcome other than Saved,
// NameRefused and PasswordsRefused becomes the not-saved Failed answer.
std::optional<RecorderService::Failure>
RecorderService::savePassword(UserEditor::Mode mode, const QString& name, const QString& password)
{
    UserStore store(m_core.settings());
    switch (UserEditor(store, mode).save(name, password, password, true)) {
    case UserEditor::Outcome::Saved:
        return std::nullopt;
    case UserEditor::Outcome::NameRefused:
        return Failure{RefusedError, UserEditor::nameRefusedMessage()};
    case UserEditor::Outcome::PasswordsRefused:
        return Failure{RefusedError, UserEditor::passwordsRefusedMessage()};
    case UserEditor::Outcome::AlreadyExists:
    case UserEditor::Outcome::NotSaved:
        break;
    }
    return Failure{FailedError, UserEditor::notSavedMessage()};
}

void RecorderService::SetUserPassword(const QString& user, const QString& password,
                                      const QString& supervisorPassword)
{
    runGuarded(supervisorPassword, [this, user, password]() -> std::optional<Failure> {
        return savePassword(UserEditor::Mode::Add, user, password);
    });
}

void RecorderService::RemoveUser(const QString& user, const QString& supervisorPassword)
{
    runGuarded(supervisorPassword, [this, user]() -> std::optional<Failure> {
        UserStore store(m_core.settings());
        if (!store.hasUser(user)) {
            return Failure{
                RefusedError,
                QCoreApplication::translate("RecorderService", "There is no user \"%1\".").arg(user)};
        }
        store.deleteUser(user);
        return std::nullopt;
    });
}

void RecorderService::SetSupervisorPassword(const QString& newPassword, const QString& supervisorPassword)
{
    runGuarded(supervisorPassword, [this, newPassword]() -> std::optional<Failure> {
        return savePassword(UserEditor::Mode::Supervisor, UserStore::Supervisor, newPassword);
    });
}

void RecorderService::SetUserIdentification(bool required, const QString& supervisorPassword)
{
    runGuarded(supervisorPassword, [this, required]() -> std::optional<Failure> {
        // Turning identification on needs a supervisor's password already set. Turning it off does
        // not.
        if (required && !UserStore(m_core.settings()).hasSupervisorPassword()) {
            return Failure{RefusedError, IdentificationSwitch::supervisorNeededMessage()};
        }
        if (!IdentificationSwitch(m_core.settings(), m_core.supervision()).set(required)) {
            return Failure{FailedError, IdentificationSwitch::failedMessage()};
        }
        return std::nullopt;
    });
}

// The command returns a refusal text or nullopt. A UsageLogError is tried before any other
// std::exception, and either message is joined to the general failure text with a space.
std::optional<RecorderService::Failure>
RecorderService::upkeep(const std::function<std::optional<QString>()>& command)
{
    try {
        if (const std::optional<QString> refusal = command()) {
            return Failure{RefusedError, *refusal};
        }
    } catch (const UsageLogError& error) {
        return Failure{FailedError, DatabaseCommands::operationFailedMessage() + u' ' + error.message()};
    } catch (const std::exception& error) {
        return Failure{FailedError, DatabaseCommands::operationFailedMessage() + u' ' +
                                        QString::fromLocal8Bit(error.what())};
    }
    return std::nullopt;
}

// The order matters. Root passes whatever password it gives, without the throttle. An empty
// password goes to polkit. Any other password must be the supervisor's, and when it is not,
// isSupervisorPassword has already replied and the change never runs.
void RecorderService::runGuarded(const QString& supervisorPassword, Change change)
{
    if (callerIsRoot()) {
        sendFailure(change());
    } else if (supervisorPassword.isEmpty()) {
        askPolkit(std::move(change));
    } else if (isSupervisorPassword(supervisorPassword)) {
        sendFailure(change());
    }
}

void RecorderService::askPolkit(Change change)
{
    // The reply is marked as delayed before the slot returns, so QtDBus sends no automatic reply.
    // The message and the connection are copied because the context is only valid during this
    // call.
    setDelayedReply(true);
    const QDBusMessage call = message();
    QDBusConnection bus = connection();
    // Passing `this` as context drops the answer if the service is gone first. The callback then
    // sends either an error or the plain reply itself.
    PolkitAuthorization::check(bus, call.service(), this, [call, bus, change](bool authorized) mutable {
        if (!authorized) {
            bus.send(call.createErrorReply(
                WrongPasswordError,
                QCoreApplication::translate("RecorderService", "Neither the supervisor's password nor an "
                                                               "administrator's authorization was given.")));
            return;
        }
        const std::optional<Failure> failure = change();
        bus.send(failure ? call.createErrorReply(failure->error, failure->text) : call.createReply());
    });
}

// nullopt sends nothing here, and QtDBus sends the normal reply.
void RecorderService::sendFailure(const std::optional<Failure>& failure)
{
    if (failure) {
        refuse(failure->error, failure->text);
    }
}

bool RecorderService::isSupervisorPassword(const QString& password)
{
    UserStore store(m_core.settings());
    // Without a stored supervisor's password, any password is refused before the throttle, and
    // only root or polkit can pass.
    if (!store.hasSupervisorPassword()) {
        refuse(RefusedError, QCoreApplication::translate(
                                 "RecorderService", "No supervisor's password is set: only the administrator "
                                                    "(root, or through polkit) may change this."));
        return false;
    }
    // Only SupervisorConfirmed passes. A Wait answer reports the pause, and every other kind,
    // UserLoggedIn included, reads as a wrong password.
    const LoginAnswer answer = UserLogin(store, m_throttle).submit(UserStore::Supervisor, password, true);
    switch (answer.kind) {
    case LoginAnswer::Kind::SupervisorConfirmed:
        return true;
    case LoginAnswer::Kind::Wait:
        refuse(WaitError, waitMessage(answer.waitSeconds));
        return false;
    case LoginAnswer::Kind::Incomplete:
    case LoginAnswer::Kind::Refused:
    case LoginAnswer::Kind::UserLoggedIn:
        break;
    }
    refuse(WrongPasswordError,
           QCoreApplication::translate("RecorderService", "The supervisor's password is wrong."));
    return false;
}

bool RecorderService::callerIsRoot() const
{
    if (!calledFromDBus()) {
        return false;
    }
    // The bus daemon is asked for the uid of the sender's unique name. A failed lookup counts as
    // not root.
    const QDBusReply<uint> uid = connection().interface()->serviceUid(message().service());
    return uid.isValid() && uid.value() == 0;
}

void RecorderService::refuse(const QString& error, const QString& text)
{
    // Calls made in-process have no message to answer, so the error is dropped there.
    if (calledFromDBus()) {
        sendErrorReply(error, text);
    }
}

} // namespace taviro
