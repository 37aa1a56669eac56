#pragma once

#include <QString>

#include <memory>

namespace taviro {

class SqliteConnection;

// Opens a usage log file with its key, the one way every operation of the log does it.
class UsageLogConnection
{
public:
    // Opens an existing file read-write (read-only where it cannot be written), applies the key
    // and proves it. An unencrypted SQLite file throws NotADatabase; a key that does not fit or
    // any other file throws WrongKeyOrNotADatabase.
    static std::unique_ptr<SqliteConnection> Open(const QString& path, const QString& key);
    // The same for a reader beside the recorder: the file is opened read-only and never written.
    static std::unique_ptr<SqliteConnection> OpenReadOnly(const QString& path, const QString& key);

private:
    static std::unique_ptr<SqliteConnection> Open(const QString& path, const QString& key, bool readOnly);
};

} // namespace taviro
