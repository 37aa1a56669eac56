/*
 * Gates each command that changes the usage log. logMayChange refuses, saying why, while a check,
 * repair or backup is under way or the log is read-only; supervisorAllows asks for the supervisor
 * password only when users are enabled and records the answer in Supervision.
 */
#include "maintenance/MaintenanceParts.h"

#include "prompts/Prompts.h"
#include "session/MonitorHooks.h"
#include "storage/usagelog/UsageLog.h"
#include "users/Supervision.h"

#include <QCoreApplication>

namespace taviro {

QString logBusyMessage()
{
    return QCoreApplication::translate("DatabaseCommands",
                                       "The usage log is being checked, repaired or backed up. Please try "
                                       "again once that is done.");
}

bool supervisorAllows(const MaintenanceParts& parts)
{
    if (!parts.supervision.usersEnabled()) {
        return true;
    }
    const bool confirmed = parts.hooks.supervisor().askSupervisorPassword();
    // Stored whether confirmed or not.
    parts.supervision.setSupervisorConfirmed(confirmed);
    return confirmed;
}

bool logMayChange(const MaintenanceParts& parts)
{
    // logBusy may be empty; it then counts as not busy.
    if (parts.logBusy && parts.logBusy()) {
        parts.prompts.inform(logBusyMessage());
        return false;
    }
    if (!parts.log.isReadOnly()) {
        return true;
    }
    parts.prompts.inform(QCoreApplication::translate(
        "DatabaseCommands", "The Taviro service is recording into the usage log, which this window only "
                            "reads.  Stop the service to change the usage log."));
    return false;
}

bool mayChangeTheLog(const MaintenanceParts& parts)
{
    return logMayChange(parts) && supervisorAllows(parts);
}

} // namespace taviro
