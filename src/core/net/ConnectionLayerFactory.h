#pragma once

#include "base/Clock.h"
#include "net/ConnectionLayer.h"
#include "net/ConnectionOptions.h"

#include <QDBusConnection>

#include <memory>

namespace taviro {

// The backend named by `backendSetting` (setting "ConnectionBackend": "auto", "networkmanager",
// "interfaces" or "simulated"), unless the environment variable TAVIRO_BACKEND names another.
// "auto", and any name not known, mean NetworkManager when it answers on the bus, else interfaces
// until it does (AutoConnectionLayer).
std::unique_ptr<ConnectionLayer> createConnectionLayer(const QString& backendSetting,
                                                       const ConnectionOptions& options, const Clock& clock);

// The bus that `options` name: the system bus unless a test gives its own.
QDBusConnection busOf(const ConnectionOptions& options);
// Why NetworkManager cannot be used on the bus that `options` name; empty when it answers.
QString networkManagerAbsence(const ConnectionOptions& options);

} // namespace taviro
