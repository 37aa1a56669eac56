#include "storage/SystemProfile.h"

#include <QDir>

namespace taviro {

QString SystemProfile::folder()
{
    if (const QString home = qEnvironmentVariable("TAVIRO_HOME"); !home.isEmpty()) {
        return QDir(home).absolutePath();
    }
    // systemd lists every state directory of the unit, separated by colons.
    if (const QString state = qEnvironmentVariable("STATE_DIRECTORY").section(u':', 0, 0); !state.isEmpty()) {
        return QDir(state).absolutePath();
    }
    return QStringLiteral("/var/lib/taviro");
}

} // namespace taviro
