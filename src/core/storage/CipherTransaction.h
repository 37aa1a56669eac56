#pragma once

namespace taviro {

class CipherDatabase;

// A write transaction that is rolled back unless it is committed, so a failure part-way through
// leaves the file as it was.
class CipherTransaction
{
public:
    explicit CipherTransaction(CipherDatabase& database);
    ~CipherTransaction();
    CipherTransaction(const CipherTransaction&) = delete;
    CipherTransaction& operator=(const CipherTransaction&) = delete;

    void commit();

private:
    CipherDatabase& m_database;
    bool m_open = true;
};

} // namespace taviro
