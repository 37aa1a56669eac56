#pragma once

#include "storage/CipherStatement.h"

namespace taviro {

// A cached statement lent out for one operation and put back to its start when the operation
// ends, however it ends, so that no read or write stays open between operations.
class CipherStatementLease
{
public:
    explicit CipherStatementLease(CipherStatement& statement)
        : m_statement(statement)
    {}
    ~CipherStatementLease() { m_statement.reset(); }
    CipherStatementLease(const CipherStatementLease&) = delete;
    CipherStatementLease& operator=(const CipherStatementLease&) = delete;

    CipherStatement* operator->() const { return &m_statement; }
    CipherStatement& operator*() const { return m_statement; }

private:
    CipherStatement& m_statement;
};

} // namespace taviro
