#pragma once

#include "storage/settings/UserPermissions.h"

#include <QString>

namespace taviro {

class SettingsStore;

// Typed access to a user's permissions: the scrambled values of section "Options" named by the
// user's display name ("John") and a suffix ("0EnforceTimeAllowed", "UserUsage"...), with
// scrambled contents. A value that is missing or unreadable reads as its default.
class UserPermissionSettings
{
public:
    UserPermissionSettings(SettingsStore& store, const QString& displayName);

    UserPermissions read() const;
    bool write(const UserPermissions& permissions);

private:
    QString value(const QString& suffix, const QString& defaultValue) const;
    bool setValue(const QString& suffix, const QString& value);

    SettingsStore& m_store;
    QString m_displayName;
};

} // namespace taviro
