/*
 * Owns one sqlite3_stmt and keeps its own failures: binding and stepping copy the connection's
 * extended code and message at once, since the connection's next call would replace them. A failed
 * binding sets m_bindingFailed, which makes step() fail until reset() clears it. Every column
 * reader except the number ones goes through columnView(), which returns the stored bytes with no
 * copy.
 */
#include "storage/SqliteStatement.h"

#include <sqlcipher/sqlite3.h>

#include <utility>

namespace taviro {

SqliteStatement::SqliteStatement(sqlite3_stmt* statement, int resultCode, const QString& errorMessage)
    : m_statement(statement)
    , m_resultCode(resultCode)
    , m_errorMessage(errorMessage)
{}

SqliteStatement::~SqliteStatement()
{
    // Finalizing a null statement does nothing, so a moved-from or invalid statement is destroyed
    // with no effect.
    sqlite3_finalize(m_statement);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_statement(std::exchange(other.m_statement, nullptr))
    , m_resultCode(other.m_resultCode)
    , m_errorMessage(std::move(other.m_errorMessage))
    , m_bindingFailed(other.m_bindingFailed)
{}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept
{
    if (this != &other) {
        // The statement held here is finalized before the other's is taken, so it is not lost.
        sqlite3_finalize(m_statement);
        m_statement = std::exchange(other.m_statement, nullptr);
        m_resultCode = other.m_resultCode;
        m_errorMessage = std::move(other.m_errorMessage);
        m_bindingFailed = other.m_bindingFailed;
    }
    return *this;
}

void SqliteStatement::rememberFailure(int resultCode)
{
    // The connection's code and message belong to this failure only until its next call.
    sqlite3* connection = sqlite3_db_handle(m_statement);
    const int extended = sqlite3_extended_errcode(connection);
    // The connection's extended code is preferred; when it reads OK, the code the call returned is
    // kept.
    m_resultCode = extended != SQLITE_OK ? extended : resultCode;
    m_errorMessage = QString::fromUtf8(sqlite3_errmsg(connection));
}

bool SqliteStatement::checkBinding(int resultCode)
{
    if (resultCode == SQLITE_OK) {
        return true;
    }
    rememberFailure(resultCode);
    // The flag stays set through later bindings that work, so one bad parameter blocks the run
    // until reset().
    m_bindingFailed = true;
    return false;
}

bool SqliteStatement::bind(int index, const QString& text)
{
    if (!m_statement) {
        return false;
    }
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which the local UTF-8 array is needed for, as
    // it ends with this call.
    return checkBinding(
        sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
}

bool SqliteStatement::bind(int index, qint64 number)
{
    // Without a statement the && stops before any sqlite3 call.
    return m_statement && checkBinding(sqlite3_bind_int64(m_statement, index, number));
}

bool SqliteStatement::bind(int index, double number)
{
    return m_statement && checkBinding(sqlite3_bind_double(m_statement, index, number));
}

bool SqliteStatement::bind(int index, std::optional<double> number)
{
    return number ? bind(index, *number) : bindNull(index);
}

bool SqliteStatement::bindBlob(int index, const QByteArray& bytes)
{
    return m_statement && checkBinding(sqlite3_bind_blob(m_statement, index, bytes.constData(),
                                                         int(bytes.size()), SQLITE_TRANSIENT));
}

bool SqliteStatement::bindNull(int index)
{
    return m_statement && checkBinding(sqlite3_bind_null(m_statement, index));
}

bool SqliteStatement::bindColumnOf(int index, const SqliteStatement& source, int column)
{
    // The value is bound with its own storage class, so an integer stays an integer and a blob a
    // blob, with no text conversion.
    return m_statement && source.m_statement &&
           checkBinding(
               sqlite3_bind_value(m_statement, index, sqlite3_column_value(source.m_statement, column)));
}

SqliteStatement::Step SqliteStatement::step()
{
    // A blocked statement never reaches sqlite3_step, and the failure of its binding stays in
    // resultCode().
    if (!m_statement || m_bindingFailed) {
        return Step::Error;
    }
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW) {
        return Step::Row;
    }
    if (result == SQLITE_DONE) {
        return Step::Done;
    }
    rememberFailure(result);
    // A failed step leaves the statement unusable until it is reset; resetting also ends the
    // implicit transaction it may hold.
    sqlite3_reset(m_statement);
    return Step::Error;
}

bool SqliteStatement::run()
{
    Step result = step();
    // Rows are stepped past; an error midway ends the loop and the result is false.
    while (result == Step::Row) {
        result = step();
    }
    return result == Step::Done;
}

void SqliteStatement::reset()
{
    if (m_statement) {
        sqlite3_reset(m_statement);
        // Only here is the block of a failed binding lifted.
        m_bindingFailed = false;
    }
}

void SqliteStatement::clearBindings()
{
    if (m_statement) {
        // A failed binding still blocks step() after this; only reset() lifts it.
        sqlite3_clear_bindings(m_statement);
    }
}

int SqliteStatement::columnCount() const
{
    return m_statement ? sqlite3_column_count(m_statement) : 0;
}

QString SqliteStatement::columnName(int column) const
{
    return m_statement ? QString::fromUtf8(sqlite3_column_name(m_statement, column)) : QString();
}

bool SqliteStatement::isNull(int column) const
{
    // Without a statement every column reads as NULL.
    return !m_statement || sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

QString SqliteStatement::columnText(int column) const
{
    // An integer or real column comes back as its text form, since sqlite3_column_blob converts it
    // first; NULL gives empty text.
    return QString::fromUtf8(columnView(column));
}

QByteArray SqliteStatement::columnBytes(int column) const
{
    return columnView(column).toByteArray();
}

QByteArrayView SqliteStatement::columnView(int column) const
{
    if (!m_statement) {
        return {};
    }
    // The pointer is taken before the size so the size belongs to any converted form; NULL gives a
    // null pointer and size 0, an empty view.
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
    return {data, sqlite3_column_bytes(m_statement, column)};
}

qint64 SqliteStatement::columnInt64(int column) const
{
    return m_statement ? sqlite3_column_int64(m_statement, column) : 0;
}

double SqliteStatement::columnDouble(int column) const
{
    return m_statement ? sqlite3_column_double(m_statement, column) : 0.0;
}

std::optional<double> SqliteStatement::columnOptionalDouble(int column) const
{
    // NULL is checked first because columnDouble() would read it as 0.0.
    if (isNull(column)) {
        return std::nullopt;
    }
    return columnDouble(column);
}

} // namespace taviro
