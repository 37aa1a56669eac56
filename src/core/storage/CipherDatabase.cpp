/*
 * Wraps one SQLCipher connection. It opens the file, applies and checks the key, runs plain
 * statements, and hands out prepared or cached statements. It also turns every SQLite result code
 * into a UsageLogError through Raise. Cached statements are kept by their SQL text in m_cache and
 * lent through CipherStatementLease, which resets each one when the operation ends.
 */
#include "storage/CipherDatabase.h"

#include "storage/UsageLogError.h"

#include <QFile>

#include <sqlcipher/sqlite3.h>

namespace taviro {

CipherDatabase::CipherDatabase(const QString& path, Access access)
    : m_path(path)
{
    // Neither flag includes SQLITE_OPEN_CREATE, so a missing file fails to open rather than being
    // made.
    const int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    const int result = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_connection, flags, nullptr);
    if (result != SQLITE_OK) {
        // sqlite3_open_v2 can leave a handle even when it fails, so its message is read before the
        // handle is closed.
        const QString message = m_connection ? QString::fromUtf8(sqlite3_errmsg(m_connection)) : QString();
        sqlite3_close(m_connection);
        Raise(result, message);
    }
    // Extended codes make sqlite3_extended_errcode and the results passed to Raise carry the
    // detailed code.
    sqlite3_extended_result_codes(m_connection, 1);
}

CipherDatabase::~CipherDatabase()
{
    // Cached statements are finalized before the close, because SQLite will not close a connection
    // that still has statements.
    m_cache.clear();
    sqlite3_close(m_connection);
}

void CipherDatabase::applyKey(const QByteArray& key)
{
    const int result = sqlite3_key(m_connection, key.constData(), int(key.size()));
    if (result != SQLITE_OK) {
        Raise(m_connection, result);
    }
    // SQLCipher checks the key only when the first page is read.
    try {
        CipherStatement probe(m_connection, "SELECT count(*) FROM sqlite_master");
        probe.step();
    } catch (const UsageLogError& error) {
        // Only a Damaged error from this first read is renamed, because at this point a wrong key
        // and a damaged file look alike. Every other error passes on unchanged.
        if (error.kind() == UsageLogError::Kind::Damaged) {
            throw UsageLogError(UsageLogError::Kind::WrongKeyOrNotADatabase,
                                UsageLogError::Explanation(UsageLogError::Kind::WrongKeyOrNotADatabase));
        }
        throw;
    }
}

void CipherDatabase::execute(const char* sql)
{
    char* engineMessage = nullptr;
    const int result = sqlite3_exec(m_connection, sql, nullptr, nullptr, &engineMessage);
    if (result != SQLITE_OK) {
        const QString message = QString::fromUtf8(engineMessage);
        // SQLite allocates the message, so it is copied and then freed.
        sqlite3_free(engineMessage);
        Raise(sqlite3_extended_errcode(m_connection), message);
    }
}

CipherStatement CipherDatabase::prepare(const char* sql)
{
    return CipherStatement(m_connection, sql);
}

CipherStatementLease CipherDatabase::cached(const char* sql)
{
    // operator[] makes an empty slot on first use. If preparing throws, the slot stays empty and
    // the next call tries again.
    auto& slot = m_cache[sql];
    if (!slot) {
        slot = std::make_unique<CipherStatement>(m_connection, sql);
    }
    return CipherStatementLease(*slot);
}

qint64 CipherDatabase::changes() const
{
    return sqlite3_changes(m_connection);
}

void CipherDatabase::setBusyTimeout(int milliseconds)
{
    sqlite3_busy_timeout(m_connection, milliseconds);
}

void CipherDatabase::Raise(sqlite3* connection, int resultCode)
{
    // The connection's extended code is preferred. When it records no error, the code that was
    // passed in is used.
    const int code = connection ? sqlite3_extended_errcode(connection) : resultCode;
    Raise(code == SQLITE_OK ? resultCode : code,
          connection ? QString::fromUtf8(sqlite3_errmsg(connection)) : QString());
}

void CipherDatabase::Raise(int resultCode, const QString& engineMessage)
{
    const UsageLogError::Kind kind = UsageLogError::KindOfResult(resultCode);
    QString message = UsageLogError::Explanation(kind);
    if (!engineMessage.isEmpty()) {
        message += QStringLiteral(" (") + engineMessage + QLatin1Char(')');
    }
    throw UsageLogError(kind, message);
}

} // namespace taviro
