/*
 * Writes the rows of a usage log dated up to a cut-off day into a separate archive log, and keeps
 * a note while such a removal is in progress. write refuses a taken target or a missing source. It
 * builds a fresh log under a ".partial" name and copies rows into it in batches through an
 * attached connection to the live log. It then syncs the file and moves it into place without
 * replacing anything; on a UsageLogError the partial file is deleted. notePending, pendingCutOff
 * and clearPending write, read and delete the "<log>.archiving" note that holds the cut-off day,
 * and removeLeftovers deletes partial archives a crash left behind.
 */
#include "storage/usagelog/UsageLogArchive.h"

#include "base/DateTexts.h"
#include "base/StepPause.h"
#include "storage/SqliteConnection.h"
#include "storage/usagelog/UsageLog.h"
#include "storage/usagelog/UsageLogColumns.h"
#include "storage/usagelog/UsageLogConnection.h"
#include "storage/usagelog/UsageLogError.h"
#include "storage/usagelog/UsageLogFiles.h"
#include "storage/usagelog/UsageLogSql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace taviro {

namespace {

// Rows copied by one statement: the log is locked for reading only this long.
constexpr qint64 RowsPerStatement = 5000;

// The note's name is the log's full path with ".archiving" appended.
QString pendingNoteOf(const QString& logPath)
{
    return logPath + QStringLiteral(".archiving");
}

// Attaches the live log with the same key, copies its rows in ascending order in batches of
// RowsPerStatement, detaches it, and returns the number of rows inserted.
qint64 copyRows(SqliteConnection& archive, const QString& livePath, const QString& key, const QDate& cutOff)
{
    {
        SqliteStatement attach =
            UsageLogSql::prepare(archive, QStringLiteral("ATTACH DATABASE ?1 AS live KEY ?2"));
        attach.bind(1, livePath);
        attach.bind(2, key);
        UsageLogSql::step(attach);
    }
    // Keyset batching: each pass takes only rows after the last copied (Date, TimeLogOn) pair. The
    // first pass compares against ("", ""), which every stored pair exceeds.
    SqliteStatement copy = UsageLogSql::prepare(archive, QStringLiteral(R"sql(
        INSERT INTO main.TimeLog ("Date", "TimeLogOn", "TotalSessionTime", "TotalSessionData",
                                  "TimeLogOff", "ISPName", "User")
        SELECT "Date", "TimeLogOn", "TotalSessionTime", "TotalSessionData", "TimeLogOff", "ISPName",
               "User"
        FROM live.TimeLog
        WHERE "Date" <= ?1 AND ("Date", "TimeLogOn") > (?2, ?3)
        ORDER BY "Date", "TimeLogOn" LIMIT ?4)sql"));
    // The archive starts empty and is filled in ascending order, so its greatest pair is the last
    // one copied, which becomes the next resume point.
    SqliteStatement last = UsageLogSql::prepare(archive, QStringLiteral(R"sql(
        SELECT "Date", "TimeLogOn" FROM main.TimeLog ORDER BY "Date" DESC, "TimeLogOn" DESC LIMIT 1)sql"));
    qint64 copied = 0;
    QString lastDate;
    QString lastTime;
    for (;;) {
        copy.reset();
        copy.bind(1, storedDate(cutOff));
        copy.bind(2, lastDate);
        copy.bind(3, lastTime);
        copy.bind(4, RowsPerStatement);
        UsageLogSql::step(copy);
        // changes() counts the rows the insert added. Example: 12,000 eligible rows go as 5000,
        // 5000 and 2000, and a fourth pass adds 0 and ends the loop.
        const qint64 added = archive.changes();
        if (added == 0) {
            break;
        }
        copied += added;
        last.reset();
        UsageLogSql::step(last);
        lastDate = last.columnText(0);
        lastTime = last.columnText(1);
    }
    // Both statements are released first, so none still refers to the attached log when it is
    // detached.
    copy = {};
    last = {};
    UsageLogSql::execute(archive, QStringLiteral("DETACH DATABASE live"));
    return copied;
}

} // namespace

// Example: log "/data/usage.db" gives "/data/<dd_mm_yy> and before - usage.db", in the log's
// absolute folder.
QString UsageLogArchive::archivePathFor(const QString& databasePath, const QDate& cutOff)
{
    const QFileInfo log(databasePath);
    return QDir(log.absolutePath())
        .filePath(dayMonthYearUnderscoreText(cutOff) + QStringLiteral(" and before - ") + log.fileName());
}

qint64 UsageLogArchive::write(const QString& livePath, const QString& key, const QDate& cutOff,
                              const QString& archivePath)
{
    return UsageLogError::withContext(QStringLiteral("Cannot write the archive ") + archivePath, [&] {
        // A dangling symbolic link makes exists() false but still occupies the name, hence the
        // second test.
        if (QFileInfo::exists(archivePath) || QFileInfo(archivePath).isSymLink()) {
            throw UsageLogError(UsageLogError::Kind::TargetExists,
                                UsageLogError::explanation(UsageLogError::Kind::TargetExists));
        }
        if (!QFileInfo(livePath).isFile()) {
            throw UsageLogError(UsageLogError::Kind::Missing,
                                UsageLogError::explanation(UsageLogError::Kind::Missing));
        }
        // A name based on "<archive>.partial" that no file has yet.
        const QString partial = UsageLogFiles::unusedName(archivePath + QStringLiteral(".partial"));
        qint64 copied = 0;
        try {
            {
                // A new log of its own gets the table, its key and its indexes.
                UsageLog fresh;
                // The UsageLog closes at the end of this scope, before the raw connection opens
                // the same file.
                fresh.open(partial, key);
            }
            {
                const auto archive = UsageLogConnection::Open(partial, key);
                // Worth nothing until it is synced and moved in, so it is not synced meanwhile.
                UsageLogSql::execute(*archive, QStringLiteral("PRAGMA main.synchronous = OFF"));
                copied = copyRows(*archive, livePath, key, cutOff);
            }
            pauseAtStep("archive-copied");
            UsageLogFiles::syncFile(partial);
            pauseAtStep("archive-synced");
            // Moving only after syncing means archivePath never names a file whose contents are
            // not yet on disk. Syncing the folder then makes the rename itself durable.
            UsageLogFiles::moveWithoutReplacing(partial, archivePath);
            UsageLogFiles::syncFolderOf(archivePath);
        } catch (const UsageLogError&) {
            QFile::remove(partial);
            throw;
        }
        return copied;
    });
}

void UsageLogArchive::notePending(const QString& logPath, const QDate& cutOff)
{
    const QString note = pendingNoteOf(logPath);
    UsageLogError::withContext(QStringLiteral("Cannot note the archive in progress in ") + note, [&] {
        // An old note is removed first, so createPrivateFile makes a new one.
        QFile::remove(note);
        UsageLogFiles::createPrivateFile(note);
        QFile file(note);
        // The note holds just the ISO day text, with no line end.
        if (!file.open(QIODevice::WriteOnly) || file.write(storedDate(cutOff).toLatin1()) < 0 ||
            !file.flush()) {
            throw UsageLogError(UsageLogError::Kind::Other, file.errorString());
        }
        file.close();
        UsageLogFiles::syncFile(note);
        UsageLogFiles::syncFolderOf(note);
    });
}

std::optional<QDate> UsageLogArchive::pendingCutOff(const QString& logPath)
{
    QFile file(pendingNoteOf(logPath));
    // A note that is a symbolic link, or that cannot be opened, counts as no note.
    if (QFileInfo(file.fileName()).isSymLink() || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    // Reads at most 16 bytes, which is enough for the 10-character ISO day. Text that does not
    // parse gives none.
    const QDate cutOff = QDate::fromString(QString::fromLatin1(file.read(16)).trimmed(), Qt::ISODate);
    return cutOff.isValid() ? std::optional<QDate>(cutOff) : std::nullopt;
}

void UsageLogArchive::clearPending(const QString& logPath)
{
    QFile::remove(pendingNoteOf(logPath));
}

int UsageLogArchive::removeLeftovers(const QString& logPath)
{
    const QFileInfo log(logPath);
    QDir folder = log.absoluteDir();
    int removed = 0;
    // The part-written archive is "<archive>.partial" (or -2, -3...), with SQLite's journal beside it.
    const QString ending = QStringLiteral(" and before - ") + log.fileName() + QStringLiteral(".partial");
    // Hidden and system entries are listed too, alongside ordinary files.
    for (const QString& name : folder.entryList(QDir::Files | QDir::System | QDir::Hidden)) {
        // indexOf > 0 requires text before the ending, such as the day prefix. Anything may follow
        // it, which covers numbered partial files and journals. A file that fails to delete is not
        // counted.
        if (name.indexOf(ending) > 0) {
            removed += folder.remove(name) ? 1 : 0;
        }
    }
    return removed;
}

} // namespace taviro
