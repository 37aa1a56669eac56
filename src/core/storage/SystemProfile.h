#pragma once

#include <QString>

namespace taviro {

// The profile folder of the system service, which records for the whole machine.
class SystemProfile
{
public:
    // $TAVIRO_HOME when set, else the state directory systemd gives the unit ($STATE_DIRECTORY,
    // its first entry), else /var/lib/taviro.
    static QString folder();
};

} // namespace taviro
