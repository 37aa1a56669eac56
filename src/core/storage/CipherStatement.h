#pragma once

#include <QString>

#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace taviro {

// One prepared statement of an encrypted database, finalized when it goes away. Errors throw
// UsageLogError; a statement that failed is put back to its start, so it holds no read open.
class CipherStatement
{
public:
    CipherStatement(sqlite3* connection, const char* sql);
    ~CipherStatement();
    CipherStatement(CipherStatement&& other) noexcept;
    CipherStatement& operator=(CipherStatement&&) = delete;
    CipherStatement(const CipherStatement&) = delete;
    CipherStatement& operator=(const CipherStatement&) = delete;

    // Parameters count from 1. A null QString is stored as empty text.
    void bind(int index, const QString& text);
    void bind(int index, const QByteArray& text);
    void bind(int index, qint64 number);
    void bind(int index, std::optional<double> number);
    void bindNull(int index);
    // Binds the value of a column of another statement's current row exactly as it is stored.
    void bindColumnOf(int index, const CipherStatement& source, int column);

    // True while there is a row to read; false once the statement is done.
    bool step();
    // Back to the start with every parameter cleared.
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    bool isNull(int column) const;
    QString text(int column) const;
    qint64 integer(int column) const;
    std::optional<double> real(int column) const;

private:
    sqlite3* m_connection;
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace taviro
