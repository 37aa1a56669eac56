#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace taviro {

// One prepared statement, finalized when it goes away. Parameter indexes start at 1 and column
// indexes at 0, as in the sqlite3 API. Obtained from SqliteConnection::prepare().
class SqliteStatement
{
public:
    enum class Step
    {
        Row,
        Done,
        Error
    };

    SqliteStatement() = default;
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // False when preparing failed; every other call is then harmless and fails.
    bool isValid() const { return m_statement != nullptr; }

    bool bind(int index, const QString& text);
    bool bind(int index, qint64 number);
    bool bind(int index, double number);
    bool bindBlob(int index, const QByteArray& bytes);
    bool bindNull(int index);

    Step step();
    // Runs the statement to its end, discarding rows: for statements that return none.
    bool run();
    // Makes the statement ready to run again; its bindings stay.
    void reset();

    int columnCount() const;
    bool isNull(int column) const;
    QString columnText(int column) const;
    // The column's bytes as stored (text as UTF-8), with no conversion.
    QByteArray columnBytes(int column) const;
    qint64 columnInt64(int column) const;
    double columnDouble(int column) const;

    // The extended result code of the last call that failed on this statement (0 when none).
    int resultCode() const { return m_resultCode; }

private:
    friend class SqliteConnection;
    SqliteStatement(sqlite3_stmt* statement, int resultCode);
    bool check(int resultCode);

    sqlite3_stmt* m_statement = nullptr;
    int m_resultCode = 0;
};

} // namespace taviro
