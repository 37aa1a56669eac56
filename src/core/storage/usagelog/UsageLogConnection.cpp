#include "storage/usagelog/UsageLogConnection.h"

#include "storage/SqliteConnection.h"
#include "storage/usagelog/UsageLogError.h"
#include "storage/usagelog/UsageLogFiles.h"
#include "storage/usagelog/UsageLogSql.h"

#include <sqlcipher/sqlite3.h>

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

// Names compared as the windows compare them: case-folded in every script (NOCASE folds ASCII
// only). Used by name in the statements that match or group users; never in the schema, so other
// programs can still read the file.
int CompareCaseFolded(void*, int leftSize, const void* left, int rightSize, const void* right)
{
    const QString a = QString::fromUtf8(static_cast<const char*>(left), leftSize).toCaseFolded();
    const QString b = QString::fromUtf8(static_cast<const char*>(right), rightSize).toCaseFolded();
    return a.compare(b);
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
    sqlite3_create_collation_v2(connection->handle(), "CaseFolded", SQLITE_UTF8, nullptr, CompareCaseFolded,
                                nullptr);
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
