#pragma once

#include <QString>

namespace taviro {

// The columns a text takes in a terminal: East Asian wide and full-width characters take two,
// combining marks and format characters none, everything else one.
int displayWidth(const QString& text);

} // namespace taviro
