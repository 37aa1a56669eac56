#pragma once

#include <QString>

namespace taviro {

// Takes a person's profile folder (settings, users, the usage log and its backup) into another
// profile folder, the system service's, once: nothing lost, nothing doubled, the source left as it
// was.
//
// A target whose log holds no row gets the whole profile: the settings (with the log's password,
// which is its key, and the users), the log and its backup. The files are first written beside
// their targets under names of the import's own and synced; a marker file then commits the import,
// and the files are renamed into place. A kill before the marker leaves the target as it was; a
// kill after it leaves an import that the next run (or completeInterrupted) finishes.
// A target whose log holds rows keeps its settings and users and gets the source's rows that it
// lacks (a row is known by Date and TimeLogOn), in one transaction. Importing again adds nothing.
class ProfileImport
{
public:
    enum class Way
    {
        // The whole profile became the target's.
        Copied,
        // Rows were added to the target's log, its settings kept.
        Merged
    };
    struct Outcome
    {
        Way way = Way::Copied;
        qint64 rowsAdded = 0;
    };

    // Throws UsageLogError (its message for a person) when the source cannot be read or the target
    // not written; the target is then as it was.
    static Outcome run(const QString& sourceFolder, const QString& targetFolder);
    // Finishes an import that was committed but cut short, or removes what one cut short before
    // its commit left; for the program that holds the target's lock, before it reads the profile.
    static void completeInterrupted(const QString& targetFolder);
    // Whether an import cut short left anything in the folder (a cheap look, without a lock).
    static bool leftSomething(const QString& targetFolder);
};

} // namespace taviro
