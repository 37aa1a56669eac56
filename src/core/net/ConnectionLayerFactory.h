#pragma once

#include "base/Clock.h"
#include "net/ConnectionLayer.h"
#include "net/ConnectionOptions.h"

#include <memory>

namespace taviro {

// The backend named by `backendSetting` (setting "ConnectionBackend": "auto", "networkmanager",
// "interfaces" or "simulated"), unless the environment variable TAVIRO_BACKEND names another.
// "auto", and any name not known, mean NetworkManager when it answers on the bus, else interfaces.
std::unique_ptr<ConnectionLayer> createConnectionLayer(const QString& backendSetting,
                                                       const ConnectionOptions& options, const Clock& clock);

// Whether NetworkManager runs and answers on the bus that `options` name.
bool networkManagerAnswers(const ConnectionOptions& options);

} // namespace taviro
