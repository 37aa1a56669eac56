#include "storage/UsageLogConnection.h"

#include "storage/CipherDatabase.h"
#include "storage/UsageLogError.h"
#include "storage/UsageLogFiles.h"

namespace taviro {

namespace {

// Long enough to wait out a program that briefly reads the file; short enough not to stall the
// once-a-second tick for long.
constexpr int BusyTimeoutMs = 1000;

} // namespace

std::unique_ptr<CipherDatabase> UsageLogConnection::Open(const QString& path, const QString& key)
{
    if (key.isEmpty()) {
        // SQLCipher would take an empty key to mean no encryption at all.
        throw UsageLogError(
            UsageLogError::Kind::Other,
            QStringLiteral("the database password is empty, and the usage log is always encrypted"));
    }
    auto database = std::make_unique<CipherDatabase>(path, CipherDatabase::Access::ReadWrite);
    database->setBusyTimeout(BusyTimeoutMs);
    try {
        database->applyKey(key.toUtf8());
    } catch (const UsageLogError& error) {
        if (error.kind() == UsageLogError::Kind::WrongKeyOrNotADatabase &&
            UsageLogFiles::HasPlainSqliteHeader(path)) {
            throw UsageLogError(UsageLogError::Kind::NotADatabase,
                                UsageLogError::Explanation(UsageLogError::Kind::NotADatabase));
        }
        throw;
    }
    return database;
}

} // namespace taviro
