#pragma once

#include "cli/StatusFigures.h"

#include <QString>

#include <optional>

namespace taviro {

// Reads the answer of `taviro status --json` back into the figures it was written from, for a
// program that gets it from elsewhere (the system service), the daily allowance and the forecast
// included. Nothing when the text is not such an answer.
std::optional<StatusFigures> readStatusJson(const QString& text);

} // namespace taviro
