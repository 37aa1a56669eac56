#pragma once

#include "storage/CipherStatement.h"
#include "storage/CipherStatementLease.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <string>

struct sqlite3;

namespace taviro {

// One SQLCipher connection, closed when it goes away, with the prepared statements of the hot
// operations kept for its whole life. Errors throw UsageLogError.
class CipherDatabase
{
public:
    enum class Access
    {
        ReadOnly,
        ReadWrite
    };

    // Opens an existing file (or an empty one, which becomes a new database). Nothing is read
    // until the key has been applied.
    CipherDatabase(const QString& path, Access access);
    ~CipherDatabase();
    CipherDatabase(const CipherDatabase&) = delete;
    CipherDatabase& operator=(const CipherDatabase&) = delete;

    // Applies the key and proves it by reading the schema. A key that does not fit, or a file
    // that is no database, throws WrongKeyOrNotADatabase.
    void applyKey(const QByteArray& key);

    // Runs statements without parameters and without results.
    void execute(const char* sql);
    CipherStatement prepare(const char* sql);
    // The statement for this text, prepared on first use and kept until the connection closes.
    [[nodiscard]] CipherStatementLease cached(const char* sql);

    // Rows written by the last INSERT, UPDATE or DELETE.
    qint64 changes() const;
    void setBusyTimeout(int milliseconds);
    QString path() const { return m_path; }

    [[noreturn]] static void Raise(sqlite3* connection, int resultCode);
    [[noreturn]] static void Raise(int resultCode, const QString& engineMessage);

private:
    QString m_path;
    sqlite3* m_connection = nullptr;
    std::map<std::string, std::unique_ptr<CipherStatement>> m_cache;
};

} // namespace taviro
