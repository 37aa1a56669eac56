#pragma once

#include <QString>

namespace taviro {

// Finds what keeps a file from being written in a folder (read-only, full, no permission) by
// writing a small probe file there and removing it again.
class FolderWriteProbe
{
public:
    // The error of writing the probe (an errno value); 0 when a file can be written.
    static int writeError(const QString& folder);
    // True when what keeps a file from being written is a full disk (or an exhausted quota).
    static bool lacksSpace(const QString& folder);
};

} // namespace taviro
