#pragma once

#include <QString>

namespace taviro {

// What a connection backend needs besides the clock. The caller fills it from
// the settings; tests point the system paths and the bus elsewhere.
struct ConnectionOptions
{
    // Settings "DialCommand" and "HangUpCommand": a program and its arguments, split like a command
    // line but never run through a shell; "%1" in an argument stands for the entry name.
    QString dialCommand;
    QString hangUpCommand;
    // Name of an open QDBusConnection to use instead of the system bus.
    QString dbusConnectionName;
    // Where interfaces and routes are read.
    QString sysfsNetRoot = QStringLiteral("/sys/class/net");
    QString procNetRoot = QStringLiteral("/proc/net");
    // State file of the simulated backend; empty means the file named by TAVIRO_SIMULATION.
    QString simulationFile;
    // How long a dial may take before it counts as failed.
    int dialTimeoutSeconds = 90;
    // How long an external dial or hang-up command may run.
    int commandTimeoutSeconds = 60;
};

} // namespace taviro
