#pragma once

#include "storage/SqliteStatement.h"
#include "storage/SqliteStatementLease.h"

#include <QString>

#include <chrono>
#include <map>
#include <memory>

struct sqlite3;

namespace taviro {

// One open SQLite (SQLCipher) database, closed when it goes away, with the statements of its hot
// operations kept prepared while it is open. Nothing throws: failures are reported by results and
// kept as errorCode() and errorMessage().
class SqliteConnection
{
public:
    enum class OpenMode
    {
        ReadOnly,
        ReadWrite,
        ReadWriteCreate
    };

    // Before the first connection of the process: page caches grow a page at a time instead of
    // starting with a block of a hundred pages each, which a long-running program reading a few
    // pages of a small file would keep resident for nothing.
    static void growPageCachesByPage();

    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(SqliteConnection&& other) noexcept;
    SqliteConnection& operator=(SqliteConnection&& other) noexcept;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Opens the file, closing whatever was open before. A non-empty key encrypts the database;
    // SQLCipher only checks the key at the first read, so a wrong key shows up there.
    bool open(const QString& path, OpenMode mode = OpenMode::ReadWriteCreate, const QString& key = {});
    void close();
    bool isOpen() const { return m_database != nullptr; }

    // Runs one or more statements that return no rows and take no parameters.
    bool exec(const QString& sql);
    // An invalid statement when preparing fails; it carries the reason, as does the connection.
    SqliteStatement prepare(const QString& sql);
    // The statement for this text, prepared on first use and kept until the connection closes.
    [[nodiscard]] SqliteStatementLease cached(const QString& sql);
    void setBusyTimeout(std::chrono::milliseconds timeout);

    // Rows changed by the last INSERT, UPDATE or DELETE.
    qint64 changes() const;
    qint64 lastInsertRowId() const;
    // The extended result code and message of the last failure (also of a failed open).
    int errorCode() const;
    QString errorMessage() const;
    bool isReadOnly() const;

    sqlite3* handle() const { return m_database; }

private:
    void rememberError();

    sqlite3* m_database = nullptr;
    int m_errorCode = 0;
    QString m_errorMessage;
    std::map<QString, std::unique_ptr<SqliteStatement>> m_cache;
};

} // namespace taviro
