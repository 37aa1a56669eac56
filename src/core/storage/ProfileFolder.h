#pragma once

#include <QString>

namespace taviro {

// The folder that holds everything Taviro writes: settings.db, the usage log and its backup,
// archives and the instance lock.
class ProfileFolder
{
public:
    // $TAVIRO_HOME when set, else ~/.local/share/taviro. Created on first use.
    static QString path();
    // The same folder, not created: for readers, which never write.
    static QString location();
    // path() joined with a file name.
    static QString filePath(const QString& fileName);
    // What keeps a file from being written in `folder` (read-only, full, no permission), found by
    // writing a small probe file there and removing it again; empty when a file can be written.
    static QString writeProblem(const QString& folder);
};

} // namespace taviro
