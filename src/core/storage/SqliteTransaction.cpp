/*
 * Ties a write transaction to an object's lifetime: begun on construction, rolled back on
 * destruction unless commit succeeded.
 */
#include "storage/SqliteTransaction.h"

#include "storage/SqliteConnection.h"

namespace taviro {

SqliteTransaction::SqliteTransaction(SqliteConnection& connection)
    : m_connection(connection)
    , m_active(connection.exec(QStringLiteral("BEGIN IMMEDIATE")))
{}

SqliteTransaction::~SqliteTransaction()
{
    if (m_active) {
        m_connection.exec(QStringLiteral("ROLLBACK"));
    }
}

bool SqliteTransaction::commit()
{
    // A failed COMMIT keeps m_active set, so the destructor still rolls back.
    if (!m_active || !m_connection.exec(QStringLiteral("COMMIT"))) {
        return false;
    }
    m_active = false;
    return true;
}

} // namespace taviro
