#pragma once

#include "service/ServiceReply.h"

#include "cli/StatusFigures.h"
#include "storage/usagelog/SessionRow.h"

#include <QDBusConnection>
#include <QObject>

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class OrgOrvelleTaviro1RecorderInterface;
class QDBusPendingCallWatcher;
class QDBusServiceWatcher;

namespace taviro {

class CostFigures;
class MonthPlans;
class RemainingFigures;
class ServiceLogCopy;
class UsageFigures;

// A desktop program as the client of the system service (org.orvelle.Taviro1): the service's
// figures are read whenever it says they changed and set into the window's figure objects, its
// commands are calls, and its questions arrive as signals to be answered through the calls. Ending
// the client changes nothing in the service.
class SystemServiceClient : public QObject
{
    Q_OBJECT

public:
    SystemServiceClient(const QDBusConnection& bus, UsageFigures& figures, RemainingFigures& remaining,
                        CostFigures& costs, MonthPlans& plans, QObject* parent = nullptr);
    ~SystemServiceClient() override;

    // Whether the system service has its name on `bus`.
    static bool runsOn(const QDBusConnection& bus);

    // Reads now; from then on at every FiguresChanged and whenever the service comes back.
    void start();
    // Reads the service's figures again, without waiting for them (refreshed() follows).
    void refresh();
    // While offline, the figures of `account` are shown ("": the one the service last used).
    void showAccount(const QString& account);

    bool serviceRuns() const { return m_serviceRuns; }
    // What was read last; empty figures before the first answer.
    const StatusFigures& status() const { return m_status; }
    QString currentUser() const;
    // Asks whether users must identify themselves, without waiting (usersRequiredRead() follows);
    // also asked at start, when the user changes and when a session begins or ends.
    void readUsersRequired();

    ServiceReply logIn(const QString& user, const QString& password);
    ServiceReply logOut();
    ServiceReply connectTo(const QString& entry);
    ServiceReply disconnectActive();
    ServiceReply answerUsageLimit(bool continueOnline);
    ServiceReply answerSupervisor(const QString& supervisorPassword);
    ServiceReply backup(const QString& supervisorPassword);
    ServiceReply repair(const QString& supervisorPassword);
    ServiceReply removeObsolete(const QDate& cutOffDay, const QString& supervisorPassword);
    ServiceReply restore(const QString& supervisorPassword);
    // A page of the history, newest first: at most `limit` rows before `before` (the newest
    // without it). Throws UsageLogError when the service cannot give it.
    QList<SessionRow> historyBefore(const std::optional<SessionKey>& before, int limit);
    // Brings `copy` up to date with the service's log, on the calling thread (a worker: each call
    // waits for the service) with a proxy of its own. Throws UsageLogError when it cannot.
    static void updateLogCopy(const QDBusConnection& bus, ServiceLogCopy& copy,
                              const std::function<bool()>& cancelled);

    // The service's settings, for Options: the names stored in a section and a value (the reply
    // says why when it gives none), a change with the supervisor's password, and the password
    // checked before the first change.
    ServiceReply settingNames(const QString& section, QStringList* names);
    ServiceReply setting(const QString& section, const QString& name, QString* value);
    ServiceReply setSetting(const QString& section, const QString& name, const QString& value,
                            const QString& supervisorPassword);
    ServiceReply checkSupervisorPassword(const QString& supervisorPassword);

    // The service's users; passwords only go out as arguments of the calls that set them.
    ServiceReply users(QStringList* names);
    ServiceReply userIdentification(bool* required);
    ServiceReply setUserPassword(const QString& user, const QString& password,
                                 const QString& supervisorPassword);
    ServiceReply removeUser(const QString& user, const QString& supervisorPassword);
    ServiceReply setSupervisorPassword(const QString& newPassword, const QString& supervisorPassword);
    ServiceReply setUserIdentification(bool required, const QString& supervisorPassword);

signals:
    // The figures were read again.
    void refreshed();
    // A session began or ended: the history has changed.
    void sessionChanged();
    void serviceRunsChanged(bool runs);
    void currentUserChanged(const QString& user);
    void warning(const QString& title, const QString& text);
    void usageLimitQuestion(const QString& title, const QString& text, bool countdown);
    void loginRequested();
    void forcedLoginCountdown(int secondsLeft);
    void supervisorQuestion(bool countdown);
    void usersRequiredRead(bool required);

private:
    void statusArrived(QDBusPendingCallWatcher* call);
    void setServiceRuns(bool runs);

    std::unique_ptr<OrgOrvelleTaviro1RecorderInterface> m_service;
    std::unique_ptr<QDBusServiceWatcher> m_nameWatch;
    UsageFigures& m_figures;
    RemainingFigures& m_remaining;
    CostFigures& m_costs;
    MonthPlans& m_plans;
    StatusFigures m_status;
    QString m_account;
    bool m_serviceRuns = false;
    // One Status call at a time: a second that passes meanwhile is read with the next.
    bool m_reading = false;
    bool m_readAgain = false;
};

} // namespace taviro
