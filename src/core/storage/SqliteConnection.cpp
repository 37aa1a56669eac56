/*
 * Wraps one sqlite3 handle, whose open() picks the flags for the mode, opens the file, applies a
 * key when one is given, turns on extended result codes and hooks the thread's stop flag. Failures
 * are copied into m_errorCode and m_errorMessage while a handle exists, so they outlive the close
 * that follows a failed open. errorCode() and errorMessage() read the live handle when there is
 * one and the kept copy otherwise. Statements handed out by cached() live in m_cache, which
 * close() clears before the handle is released.
 */
#include "storage/SqliteConnection.h"

#include "storage/GuardedVfs.h"
#include "storage/PrivateFile.h"
#include "storage/SqliteInterruption.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>

#include <utility>

namespace taviro {

namespace {

// How many steps of the virtual machine run between two looks at a worker's stop flag.
constexpr int StepsBetweenStopChecks = 1000;

// Progress handler: a non-zero return makes SQLite end the running statement with
// SQLITE_INTERRUPT. The flag only signals, so no ordering with other memory is asked of the load.
int stopRequested(void* flag)
{
    return static_cast<const std::atomic_bool*>(flag)->load(std::memory_order_relaxed) ? 1 : 0;
}

// SQLite says only that it cannot open a file; a database or companion refused because it is a
// symbolic link or no regular file is named, with the reason.
QString refusedFileMessage(sqlite3* database, int code)
{
    // Only the low eight bits are compared, so an extended code such as SQLITE_CANTOPEN_ISDIR also
    // counts as SQLITE_CANTOPEN.
    if (database == nullptr || (code & 0xff) != SQLITE_CANTOPEN) {
        return {};
    }
    const char* name = sqlite3_db_filename(database, "main");
    // A temporary or in-memory database has an empty name and no path to check.
    if (name == nullptr || *name == '\0') {
        return {};
    }
    const QString path = QFile::decodeName(name);
    // The main file is checked first, then its write-ahead log, shared memory and rollback
    // journal; the first refusal found is the answer.
    for (const QString& suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        const QString refusal = PrivateFile::refusal(path + suffix);
        if (!refusal.isEmpty()) {
            return refusal;
        }
    }
    return {};
}

} // namespace

SqliteConnection::~SqliteConnection()
{
    close();
}

void SqliteConnection::growPageCachesByPage()
{
    // Refused once the library has started; the caches then keep their first block.
    sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
}

SqliteConnection::SqliteConnection(SqliteConnection&& other) noexcept
    : m_database(std::exchange(other.m_database, nullptr))
    , m_errorCode(other.m_errorCode)
    , m_errorMessage(std::move(other.m_errorMessage))
    , m_cache(std::move(other.m_cache))
{}

SqliteConnection& SqliteConnection::operator=(SqliteConnection&& other) noexcept
{
    if (this != &other) {
        // The handle held here is closed first so it is not lost; the source is left with none, so
        // its destructor closes nothing.
        close();
        m_database = std::exchange(other.m_database, nullptr);
        m_errorCode = other.m_errorCode;
        m_errorMessage = std::move(other.m_errorMessage);
        m_cache = std::move(other.m_cache);
    }
    return *this;
}

bool SqliteConnection::open(const QString& path, OpenMode mode, const QString& key)
{
    // Closing first releases an earlier handle and its cached statements, and leaves no handle
    // behind when this open fails.
    close();
    int flags = SQLITE_OPEN_READONLY;
    if (mode == OpenMode::ReadWrite) {
        flags = SQLITE_OPEN_READWRITE;
    } else if (mode == OpenMode::ReadWriteCreate) {
        flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    }
    installGuardedVfs();
    const QByteArray fileName = QFile::encodeName(path);
    int result = sqlite3_open_v2(fileName.constData(), &m_database, flags, nullptr);
    // The key is applied only to a handle that opened; an empty key opens the file as plain
    // SQLite.
    if (result == SQLITE_OK && !key.isEmpty()) {
        const QByteArray keyBytes = key.toUtf8();
        result = sqlite3_key(m_database, keyBytes.constData(), int(keyBytes.size()));
    }
    if (result != SQLITE_OK) {
        // A failed sqlite3_open_v2 may still leave a handle, whose code and message are copied
        // before close(); with no handle, or one reporting OK, the returned code and its generic
        // text are kept instead.
        rememberError();
        if (m_errorCode == SQLITE_OK) {
            m_errorCode = result;
            m_errorMessage = QString::fromUtf8(sqlite3_errstr(result));
        }
        close();
        return false;
    }
    sqlite3_extended_result_codes(m_database, 1);
    // The flag is taken at open: an interruption created later on this thread does not reach this
    // connection, and one opened inside it keeps the flag after the interruption ends. It is
    // looked at every 1000 steps.
    if (const std::atomic_bool* stop = SqliteInterruption::current()) {
        sqlite3_progress_handler(m_database, StepsBetweenStopChecks, &stopRequested,
                                 const_cast<std::atomic_bool*>(stop));
    }
    // Drops an error kept from an earlier failed open.
    m_errorCode = SQLITE_OK;
    m_errorMessage.clear();
    return true;
}

void SqliteConnection::close()
{
    // Cached statements are finalized before their handle goes; closing a null handle does
    // nothing.
    m_cache.clear();
    // close_v2 defers the close until every statement of the connection is finalized.
    sqlite3_close_v2(std::exchange(m_database, nullptr));
}

bool SqliteConnection::exec(const QString& sql)
{
    if (!m_database) {
        return false;
    }
    // Each statement in the text runs in turn; the first failure stops the rest, and those before
    // it stay done.
    if (sqlite3_exec(m_database, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        rememberError();
        return false;
    }
    return true;
}

SqliteStatement SqliteConnection::prepare(const QString& sql)
{
    if (!m_database) {
        return SqliteStatement(nullptr, SQLITE_MISUSE, QStringLiteral("no database is open"));
    }
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const int result =
        sqlite3_prepare_v2(m_database, utf8.constData(), int(utf8.size()), &statement, nullptr);
    // Text holding no statement, such as only a comment, prepares with a null statement and gives
    // an invalid statement with no error.
    if (result != SQLITE_OK) {
        rememberError();
        sqlite3_finalize(statement);
        return SqliteStatement(nullptr, m_errorCode != SQLITE_OK ? m_errorCode : result, m_errorMessage);
    }
    return SqliteStatement(statement, SQLITE_OK, {});
}

SqliteStatementLease SqliteConnection::cached(const QString& sql)
{
    // The first use of a text inserts an empty slot; the exact text is the key, so texts differing
    // only in spacing prepare separately.
    auto& slot = m_cache[sql];
    // A statement that failed to prepare is tried again next time: the schema may have changed.
    if (!slot || !slot->isValid()) {
        slot = std::make_unique<SqliteStatement>(prepare(sql));
    }
    return SqliteStatementLease(*slot);
}

void SqliteConnection::setBusyTimeout(std::chrono::milliseconds timeout)
{
    if (m_database) {
        // Without a handle the timeout is dropped, and a later open() does not apply it.
        sqlite3_busy_timeout(m_database, int(timeout.count()));
    }
}

qint64 SqliteConnection::changes() const
{
    return m_database ? sqlite3_changes(m_database) : 0;
}

qint64 SqliteConnection::lastInsertRowId() const
{
    return m_database ? sqlite3_last_insert_rowid(m_database) : 0;
}

int SqliteConnection::errorCode() const
{
    // With a handle this is the code of its last call, which is OK again after a later success.
    return m_database ? sqlite3_extended_errcode(m_database) : m_errorCode;
}

QString SqliteConnection::errorMessage() const
{
    if (m_database == nullptr) {
        return m_errorMessage;
    }
    const QString refused = refusedFileMessage(m_database, sqlite3_extended_errcode(m_database));
    return refused.isEmpty() ? QString::fromUtf8(sqlite3_errmsg(m_database)) : refused;
}

bool SqliteConnection::isReadOnly() const
{
    return m_database && sqlite3_db_readonly(m_database, "main") == 1;
}

void SqliteConnection::rememberError()
{
    // Without a handle the error already kept stays untouched.
    if (m_database) {
        m_errorCode = sqlite3_extended_errcode(m_database);
        m_errorMessage = errorMessage();
    }
}

} // namespace taviro
