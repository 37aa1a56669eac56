#include "storage/CipherTransaction.h"

#include "storage/CipherDatabase.h"
#include "storage/UsageLogError.h"

namespace taviro {

CipherTransaction::CipherTransaction(CipherDatabase& database)
    : m_database(database)
{
    // Immediate: a second writer is refused here, not half-way through the work.
    m_database.execute("BEGIN IMMEDIATE");
}

CipherTransaction::~CipherTransaction()
{
    if (m_open) {
        try {
            m_database.execute("ROLLBACK");
        } catch (const UsageLogError&) {
            // SQLite has already rolled back after errors such as a full disk.
        }
    }
}

void CipherTransaction::commit()
{
    m_database.execute("COMMIT");
    m_open = false;
}

} // namespace taviro
