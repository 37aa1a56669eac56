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
    // path() joined with a file name.
    static QString filePath(const QString& fileName);
};

} // namespace taviro
