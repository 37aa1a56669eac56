#pragma once

#include <QString>

namespace taviro {

// What start-up finds at the usage log's path, told apart so that each case gets its own remedy:
// damage is restored from the backup, a wrong key is asked for again, a file of an earlier
// version is left alone. Looking never changes the file.
struct UsageLogCondition
{
    enum class State
    {
        Sound,
        Missing,        // no file yet: a new log is made (or the backup restored, if there is one)
        Damaged,        // empty, cut short, pages that cannot be read, or a folder in its place
        WrongKey,       // the database password does not open it
        EarlierVersion, // its TimeLog table does not have seven columns
        Unusable        // anything else (not a usage log at all, locked, unreadable)
    };

    State state = State::Sound;
    QString reason; // what is wrong, for messages; empty when sound

    // `backupPath` serves as a witness: a file whose first page the key cannot open is damaged
    // when the same key opens the backup, and the key is wrong when it opens neither.
    // With `wholeFile` false the pages past the first are taken as sound (the file was closed
    // whole and has not changed since): constant time, where the whole check reads every page.
    static UsageLogCondition inspect(const QString& path, const QString& key, const QString& backupPath,
                                     bool wholeFile = true);
};

} // namespace taviro
