#include "storage/usagelog/UsageLogCondition.h"

#include "storage/SqliteConnection.h"
#include "storage/usagelog/UsageLogConnection.h"
#include "storage/usagelog/UsageLogError.h"
#include "storage/usagelog/UsageLogFiles.h"
#include "storage/usagelog/UsageLogSchema.h"
#include "storage/usagelog/UsageLogSql.h"

#include <QFileInfo>

#include <chrono>
#include <optional>

namespace taviro {

namespace {

// The number of TimeLog columns in the current layout; a non-empty log with any other count is an
// earlier version.
constexpr int CurrentColumnCount = 7;

using State = UsageLogCondition::State;

UsageLogCondition condition(State state, const QString& reason)
{
    return {state, reason};
}

// SQLCipher authenticates every page it reads; the header of the first page is all that a
// pragma of the file's own version reads. The kind of failure, or nothing when it opens.
std::optional<UsageLogError::Kind> firstPageFailure(const QString& path, const QString& key)
{
    SqliteConnection connection;
    if (!connection.open(path, SqliteConnection::OpenMode::ReadOnly, key)) {
        return UsageLogError::kindOfResult(connection.errorCode());
    }
    // Waits up to a second for a lock held by another connection instead of failing at once.
    connection.setBusyTimeout(std::chrono::milliseconds(1000));
    SqliteStatement version = connection.prepare(QStringLiteral("PRAGMA user_version"));
    // Getting a row back means the first page was read and authenticated with this key.
    if (version.isValid() && version.step() == SqliteStatement::Step::Row) {
        return std::nullopt;
    }
    // Uses the statement's result code when it was prepared, and the connection's code otherwise.
    return UsageLogError::kindOfResult(version.isValid() ? version.resultCode() : connection.errorCode());
}

bool passesQuickCheck(SqliteConnection& database)
{
    try {
        SqliteStatement check = UsageLogSql::prepare(database, QStringLiteral("PRAGMA quick_check"));
        // The check passes only with exactly one row reading "ok"; SQLite reports problems as rows
        // of other text.
        return UsageLogSql::step(check) && check.columnText(0) == u"ok" && !UsageLogSql::step(check);
    } catch (const UsageLogError& error) {
        // Unreadable pages mean the check failed; any other error goes on to the caller.
        if (error.kind() == UsageLogError::Kind::Damaged ||
            error.kind() == UsageLogError::Kind::WrongKeyOrNotADatabase) {
            return false;
        }
        throw;
    }
}

UsageLogCondition inspectContents(const QString& path, const QString& key, bool wholeFile)
{
    try {
        const auto database = UsageLogConnection::Open(path, key);
        // A log with an empty schema has no table whose columns could be counted.
        if (!UsageLogSchema::isEmpty(*database) &&
            UsageLogSchema::timeLogColumnCount(*database) != CurrentColumnCount) {
            return condition(State::EarlierVersion,
                             UsageLogError::explanation(UsageLogError::Kind::EarlierVersion));
        }
        if (wholeFile && !passesQuickCheck(*database)) {
            return condition(State::Damaged, QStringLiteral("parts of the file cannot be read"));
        }
        return condition(State::Sound, {});
    } catch (const UsageLogError& error) {
        switch (error.kind()) {
        case UsageLogError::Kind::Damaged:
        case UsageLogError::Kind::WrongKeyOrNotADatabase:
            // The first page opened, so the key fits: what follows it is damaged (a file cut
            // short reads as zeros that no page key authenticates).
            return condition(State::Damaged, QStringLiteral("parts of the file cannot be read"));
        case UsageLogError::Kind::NotADatabase:
            return condition(State::Unusable, error.message());
        default:
            return condition(State::Unusable, error.message());
        }
    }
}

} // namespace

UsageLogCondition UsageLogCondition::inspect(const QString& path, const QString& key,
                                             const QString& backupPath, bool wholeFile)
{
    const QFileInfo info(path);
    // A dangling symbolic link is not Missing; isFile() is false for it, so it ends up Unusable.
    if (!info.exists() && !info.isSymLink()) {
        return condition(State::Missing, UsageLogError::explanation(UsageLogError::Kind::Missing));
    }
    if (info.isDir()) {
        return condition(State::Damaged, QStringLiteral("a folder stands where the file should be"));
    }
    if (!info.isFile()) {
        return condition(State::Unusable, QStringLiteral("it is not a regular file"));
    }
    // A zero-byte file at the path counts as damaged.
    if (info.size() == 0) {
        return condition(State::Damaged, QStringLiteral("the file is empty"));
    }
    if (key.isEmpty()) {
        return condition(State::WrongKey, QStringLiteral("the database password is empty"));
    }
    // A plain SQLite header means the file is not encrypted, so this key cannot be what opens it.
    if (UsageLogFiles::hasPlainSqliteHeader(path)) {
        return condition(State::Unusable, UsageLogError::explanation(UsageLogError::Kind::NotADatabase));
    }
    if (const auto failure = firstPageFailure(path, key)) {
        // Any failure kind other than Damaged is reported as Unusable with that kind's
        // explanation.
        if (*failure != UsageLogError::Kind::Damaged) {
            return condition(State::Unusable, UsageLogError::explanation(*failure));
        }
        if (!QFileInfo(backupPath).isFile()) {
            // Nothing to tell the two apart by.
            return condition(
                State::WrongKey,
                QStringLiteral("the database password does not match, or the file is not a usage log"));
        }
        // If the backup opens with the same key, the key is right and the log's first page is
        // damaged; if it fails too, the key is taken as wrong.
        if (!firstPageFailure(backupPath, key)) {
            return condition(State::Damaged, QStringLiteral("the first page of the file cannot be read"));
        }
        return condition(State::WrongKey, QStringLiteral("the database password does not match"));
    }
    // The schema is read only after the first page authenticates, and every page is read only when
    // wholeFile is set.
    return inspectContents(path, key, wholeFile);
}

} // namespace taviro
