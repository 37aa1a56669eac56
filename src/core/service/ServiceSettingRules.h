#pragma once

#include <QString>

namespace taviro {

// Which settings the system service lets its callers read and change. The user store (password
// hashes) and the log's key are never read out; what the service keeps for itself (the crash
// mirror, the state of the log) and what would reach beyond the profile as root (another log
// file, the dial and hang-up commands) are not changed over the bus, not even with the
// supervisor's password: being the supervisor does not make anyone the machine's administrator.
class ServiceSettingRules
{
public:
    static bool isSecret(const QString& section, const QString& name);
    static bool isServiceOwn(const QString& section, const QString& name);
};

} // namespace taviro
