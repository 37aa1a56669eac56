/*
 * Wraps the recorder service's D-Bus interface for the desktop programs. Status figures are read
 * asynchronously: refresh starts one Status call at a time, and statusArrived copies the figures
 * into the shared figure objects and emits refreshed and sessionChanged. FiguresChanged, or the
 * service's name gaining an owner, triggers refresh again, and the service's other signals are
 * relayed unchanged. Every other call blocks on its reply and returns a ServiceReply; readers fill
 * an out parameter, which is empty or false on failure. start has to be called for the first read
 * and for the users-required re-reads.
 */
#include "service/SystemServiceClient.h"

#include "RecorderProxy.h"
#include "service/RecorderService.h"
#include "service/ServiceLogCopy.h"

#include "accounts/CostFigures.h"
#include "accounts/RemainingFigures.h"
#include "accounts/UsageFigures.h"
#include "cli/LogJson.h"
#include "cli/MachineNames.h"
#include "cli/StatusFiguresShown.h"
#include "cli/StatusJson.h"
#include "storage/usagelog/UsageLogError.h"

#include <QCoreApplication>

#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

namespace taviro {

namespace {

ServiceReply replyOf(QDBusPendingCall call)
{
    // Blocks until the reply arrives; an error keeps the D-Bus error's name and message, and
    // success leaves both empty so ok() is true.
    call.waitForFinished();
    if (!call.isError()) {
        return {};
    }
    return {call.error().name(), call.error().message()};
}

// The log's upkeep in the service takes as long as the log is large: a call given up after the
// bus's usual 25 s would be told as failed while the service still finishes it.
class UpkeepCallTime
{
public:
    explicit UpkeepCallTime(QDBusAbstractInterface& service)
        : m_service(service)
    {
        // 30 × 60 × 1000 = 1,800,000 ms, thirty minutes, for the calls made while this object
        // lives.
        m_service.setTimeout(30 * 60 * 1000);
    }
    // -1 returns the interface to the bus's default timeout, so later calls are not held as long.
    ~UpkeepCallTime() { m_service.setTimeout(-1); }
    UpkeepCallTime(const UpkeepCallTime&) = delete;
    UpkeepCallTime& operator=(const UpkeepCallTime&) = delete;

private:
    QDBusAbstractInterface& m_service;
};

// A page of the service's history, newest first. Throws UsageLogError when it cannot be had.
QList<SessionRow> historyPage(OrgOrvelleTaviro1RecorderInterface& service,
                              const std::optional<SessionKey>& before, int limit)
{
    // Without a key both date and time are sent empty; with one, the time goes out as for example
    // 08:05:00.
    QDBusPendingReply<QString> reply =
        service.History(before ? isoDate(before->Date) : QString(),
                        before ? before->TimeLogOn.toString(QStringLiteral("HH:mm:ss")) : QString(), limit);
    reply.waitForFinished();
    if (reply.isError()) {
        throw UsageLogError(UsageLogError::Kind::Other, reply.error().message());
    }
    std::optional<QList<SessionRow>> rows = readLogJson(reply.value());
    // A reply that arrived but does not parse is a failure too, with its own message.
    if (!rows) {
        throw UsageLogError(UsageLogError::Kind::Other,
                            QCoreApplication::translate("SystemServiceClient",
                                                        "The system's Taviro service sent a history page "
                                                        "that cannot be read."));
    }
    return *rows;
}

} // namespace

SystemServiceClient::SystemServiceClient(const QDBusConnection& bus, UsageFigures& figures,
                                         RemainingFigures& remaining, CostFigures& costs, MonthPlans& plans,
                                         QObject* parent)
    : QObject(parent)
    , m_service(std::make_unique<OrgOrvelleTaviro1RecorderInterface>(RecorderService::ServiceName,
                                                                     RecorderService::ObjectPath, bus))
    , m_nameWatch(std::make_unique<QDBusServiceWatcher>(RecorderService::ServiceName, bus,
                                                        QDBusServiceWatcher::WatchForOwnerChange))
    , m_figures(figures)
    , m_remaining(remaining)
    , m_costs(costs)
    , m_plans(plans)
{
    // Each service signal is forwarded as this object's own, except FiguresChanged, which starts a
    // new status read.
    OrgOrvelleTaviro1RecorderInterface* service = m_service.get();
    connect(service, &OrgOrvelleTaviro1RecorderInterface::FiguresChanged, this,
            &SystemServiceClient::refresh);
    connect(service, &OrgOrvelleTaviro1RecorderInterface::CurrentUserChanged, this,
            &SystemServiceClient::currentUserChanged);
    connect(service, &OrgOrvelleTaviro1RecorderInterface::Warning, this, &SystemServiceClient::warning);
    connect(service, &OrgOrvelleTaviro1RecorderInterface::UsageLimitQuestion, this,
            &SystemServiceClient::usageLimitQuestion);
    connect(service, &OrgOrvelleTaviro1RecorderInterface::LoginRequested, this,
            &SystemServiceClient::loginRequested);
    connect(service, &OrgOrvelleTaviro1RecorderInterface::ForcedLoginCountdown, this,
            &SystemServiceClient::forcedLoginCountdown);
    connect(service, &OrgOrvelleTaviro1RecorderInterface::SupervisorQuestion, this,
            &SystemServiceClient::supervisorQuestion);
    connect(m_nameWatch.get(), &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                // An empty new owner means the name was released; a new owner means the service is
                // back, so its figures are read afresh.
                setServiceRuns(!newOwner.isEmpty());
                if (m_serviceRuns) {
                    refresh();
                }
            });
}

SystemServiceClient::~SystemServiceClient() = default;

bool SystemServiceClient::runsOn(const QDBusConnection& bus)
{
    // isServiceRegistered is itself a blocking bus call; an unconnected bus counts as no service.
    return bus.isConnected() && bus.interface()->isServiceRegistered(RecorderService::ServiceName).value();
}

void SystemServiceClient::start()
{
    // The owner watch only reports changes, so the current state is read once here.
    setServiceRuns(runsOn(m_service->connection()));
    refresh();
    readUsersRequired();
    // These connections come after the first read, so each later user or session change re-reads
    // whether users are required.
    connect(this, &SystemServiceClient::currentUserChanged, this, &SystemServiceClient::readUsersRequired);
    connect(this, &SystemServiceClient::sessionChanged, this, &SystemServiceClient::readUsersRequired);
}

void SystemServiceClient::readUsersRequired()
{
    auto* call = new QDBusPendingCallWatcher(m_service->UserIdentification(), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* answered) {
        // The watcher deletes itself later; a failed reply emits nothing.
        answered->deleteLater();
        const QDBusPendingReply<bool> reply = *answered;
        if (!reply.isError()) {
            emit usersRequiredRead(reply.value());
        }
    });
}

void SystemServiceClient::refresh()
{
    // Requests made during a read collapse into one: five refreshes while a call is out give a
    // single follow-up read.
    if (m_reading) {
        m_readAgain = true;
        return;
    }
    m_reading = true;
    auto* call =
        new QDBusPendingCallWatcher(m_service->Status(m_status.online ? QString() : m_account), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, &SystemServiceClient::statusArrived);
}

void SystemServiceClient::statusArrived(QDBusPendingCallWatcher* call)
{
    call->deleteLater();
    // Cleared first, so the refresh calls below can start a new read.
    m_reading = false;
    const QDBusPendingReply<QString> reply = *call;
    // An account the service does not know shows the one it uses.
    if (reply.isError() && reply.error().name().endsWith(QLatin1String(".Refused")) && !m_account.isEmpty()) {
        // An empty account is not retried, so a refusal with no account cannot loop.
        m_account.clear();
        refresh();
        return;
    }
    const std::optional<StatusFigures> status =
        reply.isError() ? std::nullopt : readStatusJson(reply.value());
    if (status) {
        // The previous figures are kept only to detect a session change.
        const StatusFigures before = std::exchange(m_status, *status);
        showStatusFigures(m_status, m_figures, m_remaining, m_costs);
        showStatusPlans(m_status, m_plans);
        emit refreshed();
        // A new session start, or going on or off line, counts as a session change.
        if (before.online != m_status.online || before.sessionStart != m_status.sessionStart) {
            emit sessionChanged();
        }
    }
    // A refresh asked for during this read runs now, once, and the flag is cleared.
    if (std::exchange(m_readAgain, false)) {
        refresh();
    }
}

void SystemServiceClient::showAccount(const QString& account)
{
    // The account only affects the Status call; see refresh.
    m_account = account;
    refresh();
}

void SystemServiceClient::setServiceRuns(bool runs)
{
    // Emits only on a real change, so repeated owner signals with the same state stay quiet.
    if (runs != m_serviceRuns) {
        m_serviceRuns = runs;
        emit serviceRunsChanged(runs);
    }
}

QString SystemServiceClient::currentUser() const
{
    // Reads the interface property, which is a blocking bus call.
    return m_service->currentUser();
}

ServiceReply SystemServiceClient::logIn(const QString& user, const QString& password)
{
    return replyOf(m_service->LogIn(user, password));
}

ServiceReply SystemServiceClient::logOut()
{
    return replyOf(m_service->LogOut());
}

ServiceReply SystemServiceClient::connectTo(const QString& entry)
{
    return replyOf(m_service->Connect(entry));
}

ServiceReply SystemServiceClient::disconnectActive()
{
    return replyOf(m_service->Disconnect());
}

ServiceReply SystemServiceClient::answerUsageLimit(bool continueOnline)
{
    return replyOf(m_service->AnswerUsageLimit(continueOnline));
}

ServiceReply SystemServiceClient::answerSupervisor(const QString& supervisorPassword)
{
    return replyOf(m_service->AnswerSupervisor(supervisorPassword));
}

ServiceReply SystemServiceClient::backup(const QString& supervisorPassword)
{
    // The long timeout lasts until upkeep is destroyed, after replyOf has waited for the answer.
    const UpkeepCallTime upkeep(*m_service);
    return replyOf(m_service->Backup(supervisorPassword));
}

ServiceReply SystemServiceClient::repair(const QString& supervisorPassword)
{
    const UpkeepCallTime upkeep(*m_service);
    return replyOf(m_service->Repair(supervisorPassword));
}

ServiceReply SystemServiceClient::removeObsolete(const QDate& cutOffDay, const QString& supervisorPassword)
{
    const UpkeepCallTime upkeep(*m_service);
    return replyOf(m_service->RemoveObsolete(isoDate(cutOffDay), supervisorPassword));
}

ServiceReply SystemServiceClient::restore(const QString& supervisorPassword)
{
    const UpkeepCallTime upkeep(*m_service);
    return replyOf(m_service->Restore(supervisorPassword));
}

QList<SessionRow> SystemServiceClient::historyBefore(const std::optional<SessionKey>& before, int limit)
{
    // Errors come out as UsageLogError exceptions, not as a ServiceReply.
    return historyPage(*m_service, before, limit);
}

void SystemServiceClient::updateLogCopy(const QDBusConnection& bus, ServiceLogCopy& copy,
                                        const std::function<bool()>& cancelled)
{
    // A separate interface object on the given bus; the lambdas capture it by reference, and it
    // lives until update returns.
    OrgOrvelleTaviro1RecorderInterface service(RecorderService::ServiceName, RecorderService::ObjectPath,
                                               bus);
    copy.update([&service](const std::optional<SessionKey>& before,
                           int limit) { return historyPage(service, before, limit); },
                [&service] {
                    // The row count is fetched through the same interface; an error throws just as
                    // a failed page does.
                    QDBusPendingReply<qlonglong> rows = service.RowCount();
                    rows.waitForFinished();
                    if (rows.isError()) {
                        throw UsageLogError(UsageLogError::Kind::Other, rows.error().message());
                    }
                    return qint64(rows.value());
                },
                cancelled);
}

ServiceReply SystemServiceClient::settingNames(const QString& section, QStringList* names)
{
    QDBusPendingReply<QStringList> reply = m_service->SettingNames(section);
    // replyOf waits on the call, so value() below reads a finished reply; on failure names is
    // cleared.
    const ServiceReply outcome = replyOf(reply);
    *names = outcome.ok() ? reply.value() : QStringList();
    return outcome;
}

ServiceReply SystemServiceClient::setting(const QString& section, const QString& name, QString* value)
{
    QDBusPendingReply<QString> reply = m_service->Setting(section, name);
    const ServiceReply outcome = replyOf(reply);
    *value = outcome.ok() ? reply.value() : QString();
    return outcome;
}

ServiceReply SystemServiceClient::setSetting(const QString& section, const QString& name,
                                             const QString& value, const QString& supervisorPassword)
{
    // The supervisor's password travels with every change call; the service decides whether it is
    // right.
    return replyOf(m_service->SetSetting(section, name, value, supervisorPassword));
}

ServiceReply SystemServiceClient::checkSupervisorPassword(const QString& supervisorPassword)
{
    return replyOf(m_service->CheckSupervisorPassword(supervisorPassword));
}

ServiceReply SystemServiceClient::users(QStringList* names)
{
    QDBusPendingReply<QStringList> reply = m_service->Users();
    const ServiceReply outcome = replyOf(reply);
    *names = outcome.ok() ? reply.value() : QStringList();
    return outcome;
}

ServiceReply SystemServiceClient::userIdentification(bool* required)
{
    QDBusPendingReply<bool> reply = m_service->UserIdentification();
    const ServiceReply outcome = replyOf(reply);
    *required = outcome.ok() && reply.value();
    return outcome;
}

ServiceReply SystemServiceClient::setUserPassword(const QString& user, const QString& password,
                                                  const QString& supervisorPassword)
{
    return replyOf(m_service->SetUserPassword(user, password, supervisorPassword));
}

ServiceReply SystemServiceClient::removeUser(const QString& user, const QString& supervisorPassword)
{
    return replyOf(m_service->RemoveUser(user, supervisorPassword));
}

ServiceReply SystemServiceClient::setSupervisorPassword(const QString& newPassword,
                                                        const QString& supervisorPassword)
{
    return replyOf(m_service->SetSupervisorPassword(newPassword, supervisorPassword));
}

ServiceReply SystemServiceClient::setUserIdentification(bool required, const QString& supervisorPassword)
{
    return replyOf(m_service->SetUserIdentification(required, supervisorPassword));
}

} // namespace taviro
