#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

struct sqlite3_stmt;

namespace taviro {

// One prepared statement, finalized when it goes away. Parameter indexes start at 1 and column
// indexes at 0, as in the sqlite3 API. Obtained from SqliteConnection::prepare() or cached().
//
// Nothing throws: a failure is reported by the call's result and kept as resultCode() and
// errorMessage(). A statement that could not be prepared carries the reason of that failure, and
// one whose parameter could not be bound refuses to run until it is reset, so that a row is never
// written with a parameter missing.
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

    // A null QString is stored as empty text.
    bool bind(int index, const QString& text);
    bool bind(int index, qint64 number);
    bool bind(int index, double number);
    // An empty number is stored as NULL.
    bool bind(int index, std::optional<double> number);
    bool bindBlob(int index, const QByteArray& bytes);
    bool bindNull(int index);
    // The value of a column of another statement's current row, exactly as it is stored.
    bool bindColumnOf(int index, const SqliteStatement& source, int column);

    Step step();
    // Runs the statement to its end, discarding rows: for statements that return none.
    bool run();
    // Makes the statement ready to run again; its bindings stay.
    void reset();
    // Sets every parameter back to NULL.
    void clearBindings();

    int columnCount() const;
    QString columnName(int column) const;
    bool isNull(int column) const;
    QString columnText(int column) const;
    // The column's bytes as stored (text as UTF-8), with no conversion.
    QByteArray columnBytes(int column) const;
    // The same bytes without a copy, valid until the statement steps again or is reset.
    QByteArrayView columnView(int column) const;
    qint64 columnInt64(int column) const;
    double columnDouble(int column) const;
    // Empty for NULL.
    std::optional<double> columnOptionalDouble(int column) const;

    // The extended result code and the message of the last failure on this statement (0 and
    // empty when none).
    int resultCode() const { return m_resultCode; }
    QString errorMessage() const { return m_errorMessage; }

private:
    friend class SqliteConnection;
    SqliteStatement(sqlite3_stmt* statement, int resultCode, const QString& errorMessage);
    bool checkBinding(int resultCode);
    void rememberFailure(int resultCode);

    sqlite3_stmt* m_statement = nullptr;
    int m_resultCode = 0;
    QString m_errorMessage;
    bool m_bindingFailed = false;
};

} // namespace taviro
