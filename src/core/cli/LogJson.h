#pragma once

#include "storage/usagelog/SessionRow.h"

#include <QList>
#include <QString>

#include <optional>

namespace taviro {

// Reads the rows of an answer of `taviro log --json` back, for a program that gets them from
// elsewhere (the system service's history pages). Times come back to the second and data to the
// byte, as the answer holds them. Nothing when the text is not such an answer.
std::optional<QList<SessionRow>> readLogJson(const QString& text);

} // namespace taviro
