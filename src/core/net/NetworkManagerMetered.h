#pragma once

#include <QDBusConnection>
#include <QString>

namespace taviro {

// Marks a running NetworkManager connection as metered, or back to what its profile says, in the
// settings applied to its device only (Device.Reapply): the stored profile never changes, so the
// mark ends with the connection, and updaters that honour the flag hold back meanwhile.
namespace NetworkManagerMetered {

// `activePath` is the active connection; false with `problem` set when NetworkManager refused.
bool apply(const QDBusConnection& bus, const QString& activePath, bool metered, QString* problem);

} // namespace NetworkManagerMetered

} // namespace taviro
