/*
 * Decides whether the logged-in user may be online now and acts on a refusal. checkUserPermission
 * sums the user's logged use over the limit period, adds the running segment's unstored figures
 * and, for a limit counting every machine, the other machines' use, then takes judgePermission's
 * verdict. Offline or unattended, a refusal is only told; online, it opens the usage-limit dialog,
 * whose answer may set the supervisor override or hang up.
 */
#include "users/UserPermissionGate.h"

#include "base/Clock.h"
#include "prompts/Prompts.h"
#include "storage/settings/UserPermissionSettings.h"
#include "storage/settings/UsersSettings.h"
#include "storage/usagelog/UsageLog.h"
#include "users/PermissionVerdict.h"
#include "users/Supervision.h"

#include <QCoreApplication>

namespace taviro {

namespace {

// The texts of one refusal: online and offline are appended to the user's name, so each begins
// with a comma.
struct Refusal
{
    QString title;
    QString online;
    QString offline;
};

Refusal refusalFor(PermissionVerdict verdict)
{
    // Any verdict other than OverLimit gets the not-allowed texts; Allowed never reaches here.
    if (verdict == PermissionVerdict::OverLimit) {
        return {QCoreApplication::translate("UserPermissionGate", "User Usage Limit Exceeded"),
                QCoreApplication::translate(
                    "UserPermissionGate",
                    ", you have exceeded your alloted usage for this period.  If you would "
                    "like to continue, you must enter the Supervisor password."),
                QCoreApplication::translate(
                    "UserPermissionGate",
                    ", you have already exceeded your alloted usage for this period.  You do "
                    "not have permission to connect to the Internet.")};
    }
    return {QCoreApplication::translate("UserPermissionGate", "User Not Allowed"),
            QCoreApplication::translate(
                "UserPermissionGate",
                ", you do not have permission to use the Internet at this time.  To continue "
                "you must enter the Supervisor password."),
            QCoreApplication::translate(
                "UserPermissionGate",
                ", you do not have permission to use the Internet at this time.  You cannot "
                "connect to the Internet.")};
}

} // namespace

UserPermissionGate::UserPermissionGate(Supervision& supervision, SettingsStore& settings, const UsageLog& log,
                                       const Clock& clock, Prompts& prompts, Actions actions)
    : m_supervision(supervision)
    , m_settings(settings)
    , m_log(log)
    , m_clock(clock)
    , m_prompts(prompts)
    , m_actions(std::move(actions))
{}

bool UserPermissionGate::checkUserPermission()
{
    // When users are off, nobody is logged in or the supervisor let this session through, nothing
    // below runs.
    if (!m_supervision.usersEnabled() || m_supervision.nobodyLoggedIn() ||
        m_supervision.supervisorOverride()) {
        return true;
    }
    const QString user = m_supervision.currentUser();
    const UserPermissions permissions = UserPermissionSettings(m_settings, user).read();
    const QDateTime now = m_clock.now();
    const auto [first, last] = limitPeriodDays(permissions.period, now.date());
    // With a usage limit of 0 nothing is summed or added, and the verdict sees zero use.
    UsageSums used = permissions.usageLimit != 0 ? m_log.sumsForUser(user, first, last) : UsageSums{};
    if (permissions.usageLimit != 0 && m_actions.runningRow) {
        addUnstoredFigures(used, user, first, last);
    }
    if (permissions.usageLimit != 0 && permissions.countsAllMachines && m_actions.otherMachinesUse) {
        const UsageSums others = m_actions.otherMachinesUse(user, first, last);
        used.hours += others.hours;
        used.megabytes += others.megabytes;
    }
    const PermissionVerdict verdict = judgePermission(permissions, used, now.time());
    // Clearing the last report means a refusal after an allowed spell is reported again where
    // nobody can answer.
    if (verdict == PermissionVerdict::Allowed) {
        m_reported.clear();
        return true;
    }
    const Refusal refusal = refusalFor(verdict);
    if (m_actions.online && m_actions.online()) {
        refuseOnline(refusal.title, user + refusal.online, UsersSettings(m_settings).forceLogin());
    } else {
        m_prompts.inform(user + refusal.offline);
    }
    return false;
}

void UserPermissionGate::addUnstoredFigures(UsageSums& used, const QString& user, const QDate& first,
                                            const QDate& last) const
{
    const std::optional<SessionRow> running = m_actions.runningRow();
    // Only a running row of this user, matched ignoring letter case and dated within the period,
    // adds anything.
    if (!running || running->User.compare(user, Qt::CaseInsensitive) != 0 || running->Date < first ||
        running->Date > last) {
        return;
    }
    const std::optional<SessionRow> stored = m_log.row(running->key());
    // Only the part the log lacks is added, so nothing counts twice: a running total of 50 with 48
    // stored adds 2.
    used.hours += running->TotalSessionTime.value_or(0) - (stored ? stored->TotalSessionTime.value_or(0) : 0);
    used.megabytes +=
        running->TotalSessionData.value_or(0) - (stored ? stored->TotalSessionData.value_or(0) : 0);
}

void UserPermissionGate::refuseOnline(const QString& title, const QString& message, bool countdown)
{
    // Unattended, a message is told once until it changes, and the line stays up.
    if (!m_attended) {
        if (m_reported != message) {
            m_reported = message;
            m_prompts.inform(title + QStringLiteral(": ") + message);
        }
        return;
    }
    // A check running under this method's own dialog returns here, so the dialog is not opened
    // twice.
    if (m_asking) {
        return;
    }
    m_asking = true;
    UsageLimitRequest request;
    request.title = title;
    request.message = message;
    request.countdown = countdown;
    request.stillOnline = m_actions.online;
    const std::optional<UsageLimitAnswer> answer = m_prompts.askUsageLimit(request);
    // Read again, as the line may have dropped while the dialog was open.
    const bool online = m_actions.online();
    if (answer == UsageLimitAnswer::Continue && online) {
        if (m_actions.askSupervisorPassword(countdown)) {
            // The supervisor lets this user stay for the session: the account's limits do not
            // hang it up either.
            m_supervision.setSupervisorOverride(true);
            m_supervision.setLimitsOverridden(true);
        } else if (m_actions.online()) {
            m_actions.hangUp();
        }
    } else if (answer == UsageLimitAnswer::Disconnect && online) {
        m_actions.hangUp();
    }
    m_asking = false;
}

} // namespace taviro
