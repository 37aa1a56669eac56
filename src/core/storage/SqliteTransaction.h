#pragma once

namespace taviro {

class SqliteConnection;

// A write transaction that takes the write lock at once (BEGIN IMMEDIATE), so that a busy database
// is waited for by the busy timeout rather than failing half-way. Rolled back unless committed.
class SqliteTransaction
{
public:
    explicit SqliteTransaction(SqliteConnection& connection);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    // False when the transaction could not begin (busy beyond the timeout, read-only file...).
    bool isActive() const { return m_active; }
    bool commit();

private:
    SqliteConnection& m_connection;
    bool m_active = false;
};

} // namespace taviro
