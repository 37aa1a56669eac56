#pragma once

#include <QString>

namespace taviro {

// Files of the profile are never reached through a symbolic link and are readable by their owner
// only: a link planted in the folder must not let the program write, truncate or change the mode
// of a file elsewhere.
class PrivateFile
{
public:
    // open(2) of path with `flags`, without following a final symbolic link nor waiting on a pipe; a file it
    // creates gets mode 0600 whatever the umask. Refuses what is not a regular file. On failure returns -1,
    // leaves errno set and puts the reason in *problem when given.
    static int open(const QString& path, int flags, QString* problem = nullptr);
    // Empty when path names a regular file or nothing; else why the program must not use it.
    static QString refusal(const QString& path);
    // True when path names a regular file or nothing (a symbolic link is neither).
    static bool isUsable(const QString& path) { return refusal(path).isEmpty(); }
    // Replaces path's content in one step: written under a fixed temporary name beside it (for
    // files that one process at a time writes), then renamed over it.
    static bool replace(const QString& path, const QByteArray& bytes);
    // The whole content of a small file; empty when it cannot be read or is larger than `most`.
    static QByteArray readSmall(const QString& path, qint64 most);
};

} // namespace taviro
