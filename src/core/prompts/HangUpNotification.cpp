/*
 * Builds the notification shown after a hang-up: a fixed summary, a body naming the entry when one
 * is given, and the reason on its own line. It has no buttons.
 */
#include "prompts/HangUpNotification.h"

#include <QCoreApplication>

namespace taviro {

DesktopNotification hangUpNotification(const QString& entry, const QString& why)
{
    // Entry "Home" with why "Limit reached" gives "Taviro has disconnected Home." followed by
    // "Limit reached" on the next line.
    QString body =
        entry.isEmpty()
            ? QCoreApplication::translate("HangUpNotification", "Taviro has disconnected you.")
            : QCoreApplication::translate("HangUpNotification", "Taviro has disconnected %1.").arg(entry);
    if (!why.isEmpty()) {
        body += QLatin1Char('\n') + why;
    }
    return {QCoreApplication::translate("HangUpNotification", "Taviro Disconnected"), body, {}};
}

} // namespace taviro
