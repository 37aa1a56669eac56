#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace taviro {

// An archive of old rows beside the usage log: a usage log of its own, with the same key and
// layout, holding the rows dated on or before its cut-off day. Each archive is written once.
class UsageLogArchive
{
public:
    // In the log's folder: the cut-off day as "dd_mm_yy", " and before - ", the log's file name.
    static QString archivePathFor(const QString& databasePath, const QDate& cutOff);

    // Copies every row of the log at livePath dated on or before cutOff into a new file at
    // archivePath and returns how many there are. The file is built under a name of its own,
    // put on the disk and only then moved to archivePath, so that name never holds a part-written
    // archive. The log is read in short statements, so a recorder writing it meanwhile is kept
    // waiting a moment at most. Nothing of the log changes. Throws UsageLogError (TargetExists
    // when archivePath is taken).
    static qint64 write(const QString& livePath, const QString& key, const QDate& cutOff,
                        const QString& archivePath);

    // A removal in progress is noted beside the log (its name and ".archiving", holding the
    // cut-off day) from before the archive is begun until its rows have left the log, so a start
    // after a crash knows whether to finish it or to undo it.
    static void notePending(const QString& logPath, const QDate& cutOff);
    static std::optional<QDate> pendingCutOff(const QString& logPath);
    static void clearPending(const QString& logPath);
    // Removes the part-written archives of the log (and their journals) that a crash left behind;
    // returns how many files went.
    static int removeLeftovers(const QString& logPath);
};

} // namespace taviro
