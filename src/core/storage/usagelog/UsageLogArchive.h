#pragma once

#include <QDate>
#include <QString>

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
};

} // namespace taviro
