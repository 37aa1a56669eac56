#pragma once

#include "users/LoginThrottle.h"
#include "users/UserEditor.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

namespace taviro {

class Application;
class ConnectCommands;
class ServiceLoginGate;
class ServicePrompts;
class ServiceSupervisorGate;
enum class CliCommand;

// The recorder of the whole machine on the system bus (org.orvelle.Taviro1): the desktop programs
// of every person read its figures, log in and answer its questions through it. Every change
// needs the supervisor's password, checked here and never by a client, with the growing waits
// after wrong passwords; a caller that is root needs none, nor one that polkit authorizes as an
// administrator. Reads never give out the user store, the log's key or a file.
class RecorderService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_PROPERTY(QString CurrentUser READ currentUser)
    Q_PROPERTY(bool Online READ isOnline)

public:
    static inline const QString ServiceName = QStringLiteral("org.orvelle.Taviro1");
    static inline const QString ObjectPath = QStringLiteral("/org/orvelle/Taviro1");

    // Plugs the service's login and supervisor gates into the core.
    RecorderService(Application& core, ServicePrompts& prompts, QObject* parent = nullptr);
    ~RecorderService() override;

    // Registers the object and takes the name; false with `problem` set when the bus refuses.
    bool publishOn(QDBusConnection bus, QString* problem);

    QString currentUser() const;
    bool isOnline() const;

public slots:
    QString Status(const QString& account);
    QString Totals(const QString& account);
    QString Accounts();
    QString History(const QString& beforeDate, const QString& beforeTimeLogOn, int limit);
    QString Setting(const QString& section, const QString& name);
    void LogIn(const QString& user, const QString& password);
    void LogOut();
    void Connect(const QString& entry);
    void Disconnect();
    void AnswerSupervisor(const QString& supervisorPassword);
    void AnswerUsageLimit(bool continueOnline);
    void SetSetting(const QString& section, const QString& name, const QString& value,
                    const QString& supervisorPassword);
    void OverrideLimits(const QString& supervisorPassword);
    void Backup(const QString& supervisorPassword);
    void Repair(const QString& supervisorPassword);

    // Options through the service.
    QStringList SettingNames(const QString& section);
    void CheckSupervisorPassword(const QString& supervisorPassword);

    // The users through the service.
    QStringList Users();
    bool UserIdentification();
    void SetUserPassword(const QString& user, const QString& password, const QString& supervisorPassword);
    void RemoveUser(const QString& user, const QString& supervisorPassword);
    void SetSupervisorPassword(const QString& newPassword, const QString& supervisorPassword);
    void SetUserIdentification(bool required, const QString& supervisorPassword);
    // The DBase menu's upkeep of the service's own log.
    void RemoveObsolete(const QString& cutOffDay, const QString& supervisorPassword);
    void Restore(const QString& supervisorPassword);

    // For the statistics and the report of a client, which keeps a copy of the rows.
    qlonglong RowCount();

signals:
    void FiguresChanged();
    void CurrentUserChanged(const QString& user);
    void Warning(const QString& title, const QString& text);
    void UsageLimitQuestion(const QString& title, const QString& text, bool countdown);
    void LoginRequested();
    void ForcedLoginCountdown(int secondsLeft);
    void SupervisorQuestion(bool countdown);

private:
    // What a guarded change answers when it fails.
    struct Failure
    {
        QString error;
        QString text;
    };
    using Change = std::function<std::optional<Failure>()>;

    // Runs `change` for a caller that is root, or gives the supervisor's right password, or, with
    // no password, is authorized by polkit (the reply then waits for polkit's answer). Otherwise
    // the error is sent.
    void runGuarded(const QString& supervisorPassword, Change change);
    // True when the password is the supervisor's; otherwise the error has been sent.
    bool isSupervisorPassword(const QString& password);
    void askPolkit(Change change);
    void sendFailure(const std::optional<Failure>& failure);
    bool callerIsRoot() const;
    ConnectCommands connectCommands() const;
    QString commandLineAnswer(CliCommand command, const QString& account);
    void refuse(const QString& error, const QString& text);
    // A password saved for `name` (the supervisor with UserEditor's Supervisor mode).
    std::optional<Failure> savePassword(UserEditor::Mode mode, const QString& name, const QString& password);
    // Runs a command of the log's upkeep: its refusal as Refused, what it throws as Failed.
    std::optional<Failure> upkeep(const std::function<std::optional<QString>()>& command);

    Application& m_core;
    ServicePrompts& m_prompts;
    ServiceLoginGate* m_loginGate = nullptr;
    ServiceSupervisorGate* m_supervisorGate = nullptr;
    LoginThrottle m_throttle;
};

} // namespace taviro
