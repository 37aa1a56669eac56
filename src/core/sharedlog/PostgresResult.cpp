/*
 * Wraps one libpq result in a unique_ptr whose deleter calls PQclear, so the result is freed when
 * the wrapper goes. Status, row count, affected rows, error text and SQLSTATE treat a missing
 * result as a failure or as zero. value and isNull go straight to libpq, so they need a held
 * result and a cell within range.
 */
#include "sharedlog/PostgresResult.h"

#include <libpq-fe.h>

namespace taviro {

PostgresResult::PostgresResult(pg_result* result)
    : m_result(result)
{}

void PostgresResult::Free::operator()(pg_result* result) const
{
    PQclear(result);
}

bool PostgresResult::isOk() const
{
    const ExecStatusType status = m_result ? PQresultStatus(m_result.get()) : PGRES_FATAL_ERROR;
    // PGRES_SINGLE_TUPLE is accepted so that results read row by row also count as success; an
    // empty query or a copy state is not ok.
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_SINGLE_TUPLE;
}

int PostgresResult::rowCount() const
{
    return m_result ? PQntuples(m_result.get()) : 0;
}

QString PostgresResult::value(int row, int column) const
{
    return QString::fromUtf8(PQgetvalue(m_result.get(), row, column));
}

bool PostgresResult::isNull(int row, int column) const
{
    return PQgetisnull(m_result.get(), row, column) != 0;
}

qint64 PostgresResult::affectedRows() const
{
    // PQcmdTuples gives the count as text, empty for commands that report none, and toLongLong
    // turns that into 0.
    return m_result ? QByteArray(PQcmdTuples(m_result.get())).toLongLong() : 0;
}

QString PostgresResult::errorMessage() const
{
    if (!m_result) {
        return QStringLiteral("no result from the server");
    }
    // simplified folds libpq's multi-line message and its trailing newline into one line to show.
    return QString::fromUtf8(PQresultErrorMessage(m_result.get())).simplified();
}

QString PostgresResult::sqlState() const
{
    const char* state = m_result ? PQresultErrorField(m_result.get(), PG_DIAG_SQLSTATE) : nullptr;
    return state ? QString::fromLatin1(state) : QString();
}

} // namespace taviro
