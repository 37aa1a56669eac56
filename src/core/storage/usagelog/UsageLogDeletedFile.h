#pragma once

namespace taviro {

class SqliteConnection;
class UsageLog;

// A log whose file was deleted while the program records into it: the open connection still
// holds every row, this session's too, but they would go with the file at the end.
class UsageLogDeletedFile
{
public:
    // Checked before each write of a row of the log a program records into: when the file's name
    // has gone, every row `connection` (the log's own) still reads is written to a new file under
    // that name (restored from the backup when that fails) and the log goes on in it, with a
    // message. Nothing happens while the file is there.
    static void rewriteIfDeleted(UsageLog& log, SqliteConnection& connection);
};

} // namespace taviro
