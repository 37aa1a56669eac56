#pragma once

#include "storage/SqliteStatement.h"

#include <utility>

namespace taviro {

// A cached statement lent out for one operation and put back to its start, its parameters
// cleared, when the operation ends, however it ends: no read or write stays open between
// operations. Obtained from SqliteConnection::cached().
class SqliteStatementLease
{
public:
    explicit SqliteStatementLease(SqliteStatement& statement)
        : m_statement(&statement)
    {}
    ~SqliteStatementLease()
    {
        if (m_statement) {
            m_statement->reset();
            m_statement->clearBindings();
        }
    }
    SqliteStatementLease(SqliteStatementLease&& other) noexcept
        : m_statement(std::exchange(other.m_statement, nullptr))
    {}
    SqliteStatementLease& operator=(SqliteStatementLease&&) = delete;
    SqliteStatementLease(const SqliteStatementLease&) = delete;
    SqliteStatementLease& operator=(const SqliteStatementLease&) = delete;

    SqliteStatement* operator->() const { return m_statement; }
    SqliteStatement& operator*() const { return *m_statement; }

private:
    SqliteStatement* m_statement;
};

} // namespace taviro
