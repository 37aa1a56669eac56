#pragma once

#include "storage/usagelog/SessionRow.h"
#include "storage/usagelog/UsageLogSums.h"
#include "users/PermissionCheck.h"

#include <QString>

#include <functional>
#include <optional>

namespace taviro {

class Clock;
class Prompts;
class SettingsStore;
class Supervision;
class UsageLog;

// Whether the user logged in may be online now, by their daily windows and usage limit. Before a
// dial a refused user is told and nothing is dialled; a refused user found online gets the
// usage-limit dialog, and Continue there asks for the supervisor password, which lets them stay
// until the session ends (the override); without it the line is hung up. Nobody, World, is never
// restricted. Where nobody can answer (the headless program) a refusal online is reported and
// the line stays up.
class UserPermissionGate final : public PermissionCheck
{
public:
    struct Actions
    {
        std::function<bool()> online;
        std::function<void()> hangUp;
        // The supervisor prompt, with its countdown when asked; true when the password was given.
        std::function<bool(bool countdown)> askSupervisorPassword;
        // The running segment's row as it stands this second (the log holds its figures only
        // once a minute); nothing offline.
        std::function<std::optional<SessionRow>()> runningRow;
        // The user's use on the other machines of the shared log in [first, last] (an invalid
        // last: open), for a limit that counts every machine; nothing without a shared log.
        std::function<UsageSums(const QString& user, const QDate& first, const QDate& last)> otherMachinesUse;
    };

    UserPermissionGate(Supervision& supervision, SettingsStore& settings, const UsageLog& log,
                       const Clock& clock, Prompts& prompts, Actions actions);

    // False: nobody can answer a dialog; refusals are reported and change nothing.
    void setAttended(bool attended) { m_attended = attended; }

    bool checkUserPermission() override;

private:
    // The running segment's figures that the log does not hold yet, when they count for user.
    void addUnstoredFigures(UsageSums& used, const QString& user, const QDate& first,
                            const QDate& last) const;
    void refuseOnline(const QString& title, const QString& message, bool countdown);

    Supervision& m_supervision;
    SettingsStore& m_settings;
    const UsageLog& m_log;
    const Clock& m_clock;
    Prompts& m_prompts;
    Actions m_actions;
    bool m_attended = true;
    // A check that runs while its own dialog is open (the tick goes on under it) asks nothing more.
    bool m_asking = false;
    // The last refusal reported where nobody can answer, so it is not repeated every five seconds.
    QString m_reported;
};

} // namespace taviro
