#include "storage/usagelog/UsageLogConnection.h"

#include "storage/SqliteConnection.h"
#include "storage/usagelog/UsageLogError.h"
#include "storage/usagelog/UsageLogFiles.h"
#include "storage/usagelog/UsageLogSql.h"

#include <chrono>

namespace taviro {

namespace {

// Long enough to wait out a program that briefly reads the file; short enough not to stall the
// once-a-second tick for long.
constexpr std::chrono::milliseconds BusyTimeout{1000};

// SQLCipher checks the key only when the first page is read.
void ProveKey(SqliteConnection& connection)
{
    try {
        SqliteStatement probe =
            UsageLogSql::prepare(connection, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        UsageLogSql::step(probe);
    } catch (const UsageLogError& error) {
        if (error.kind() == UsageLogError::Kind::Damaged) {
            throw UsageLogError(UsageLogError::Kind::WrongKeyOrNotADatabase,
                                UsageLogError::explanation(UsageLogError::Kind::WrongKeyOrNotADatabase));
        }
        throw;
    }
}

} // namespace

std::unique_ptr<SqliteConnection> UsageLogConnection::Open(const QString& path, const QString& key)
{
    return Open(path, key, false);
}

std::unique_ptr<SqliteConnection> UsageLogConnection::OpenReadOnly(const QString& path, const QString& key)
{
    return Open(path, key, true);
}

std::unique_ptr<SqliteConnection> UsageLogConnection::Open(const QString& path, const QString& key,
                                                           bool readOnly)
{
    if (key.isEmpty()) {
        // SQLCipher would take an empty key to mean no encryption at all.
        throw UsageLogError(
            UsageLogError::Kind::Other,
            QStringLiteral("the database password is empty, and the usage log is always encrypted"));
    }
    auto connection = std::make_unique<SqliteConnection>();
    UsageLogSql::require(connection->open(path,
                                          readOnly ? SqliteConnection::OpenMode::ReadOnly
                                                   : SqliteConnection::OpenMode::ReadWrite,
                                          key),
                         *connection);
    connection->setBusyTimeout(BusyTimeout);
    try {
        ProveKey(*connection);
    } catch (const UsageLogError& error) {
        if (error.kind() == UsageLogError::Kind::WrongKeyOrNotADatabase &&
            UsageLogFiles::hasPlainSqliteHeader(path)) {
            throw UsageLogError(UsageLogError::Kind::NotADatabase,
                                UsageLogError::explanation(UsageLogError::Kind::NotADatabase));
        }
        throw;
    }
    return connection;
}

} // namespace taviro
