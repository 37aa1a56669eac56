/*
 * Owns one sqlite3_stmt: it prepares it, binds parameters, steps through rows, reads columns and
 * finalizes it on destruction. Failures go through CipherDatabase::Raise and surface as
 * UsageLogError. A moved-from statement keeps a null handle, which sqlite3_finalize accepts.
 */
#include "storage/CipherStatement.h"

#include "storage/CipherDatabase.h"

#include <sqlcipher/sqlite3.h>

#include <utility>

namespace taviro {

CipherStatement::CipherStatement(sqlite3* connection, const char* sql)
    : m_connection(connection)
{
    // With -1, SQLite reads the SQL up to its terminating zero. Only the first statement in the
    // text is prepared.
    const int result = sqlite3_prepare_v2(connection, sql, -1, &m_statement, nullptr);
    if (result != SQLITE_OK) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        CipherDatabase::Raise(connection, result);
    }
}

CipherStatement::~CipherStatement()
{
    sqlite3_finalize(m_statement);
}

CipherStatement::CipherStatement(CipherStatement&& other) noexcept
    : m_connection(other.m_connection)
    , m_statement(std::exchange(other.m_statement, nullptr))
{}

void CipherStatement::bind(int index, const QString& text)
{
    bind(index, text.toUtf8());
}

void CipherStatement::bind(int index, const QByteArray& text)
{
    const int result =
        sqlite3_bind_text(m_statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    if (result != SQLITE_OK) {
        CipherDatabase::Raise(m_connection, result);
    }
}

void CipherStatement::bind(int index, qint64 number)
{
    sqlite3_bind_int64(m_statement, index, number);
}

void CipherStatement::bind(int index, std::optional<double> number)
{
    if (number) {
        sqlite3_bind_double(m_statement, index, *number);
    } else {
        sqlite3_bind_null(m_statement, index);
    }
}

void CipherStatement::bindNull(int index)
{
    sqlite3_bind_null(m_statement, index);
}

void CipherStatement::bindColumnOf(int index, const CipherStatement& source, int column)
{
    // The value is bound with its storage class, so an integer stays an integer and a null stays
    // null.
    const int result =
        sqlite3_bind_value(m_statement, index, sqlite3_column_value(source.m_statement, column));
    if (result != SQLITE_OK) {
        CipherDatabase::Raise(m_connection, result);
    }
}

bool CipherStatement::step()
{
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result == SQLITE_DONE) {
        return false;
    }
    // The connection's message belongs to this failure; read it before the reset.
    const int code = sqlite3_extended_errcode(m_connection);
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_connection));
    sqlite3_reset(m_statement);
    CipherDatabase::Raise(code, message);
}

void CipherStatement::reset()
{
    sqlite3_reset(m_statement);
    // sqlite3_reset alone keeps the bound values; clear_bindings sets them all back to NULL.
    sqlite3_clear_bindings(m_statement);
}

int CipherStatement::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

QString CipherStatement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_statement, column));
}

bool CipherStatement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

QString CipherStatement::text(int column) const
{
    // The bytes are asked for after the text so they count the converted UTF-8. Passing the length
    // keeps any embedded zero bytes, and a NULL column gives empty text.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return QString::fromUtf8(data, sqlite3_column_bytes(m_statement, column));
}

qint64 CipherStatement::integer(int column) const
{
    // A NULL column reads as 0.
    return sqlite3_column_int64(m_statement, column);
}

std::optional<double> CipherStatement::real(int column) const
{
    // NULL is kept apart from 0.0, which sqlite3_column_double would return for both.
    if (isNull(column)) {
        return std::nullopt;
    }
    return sqlite3_column_double(m_statement, column);
}

} // namespace taviro
