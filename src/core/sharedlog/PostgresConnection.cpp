/*
 * Holds one libpq connection in a unique_ptr whose deleter calls PQfinish, so disconnect and
 * destruction both close it. Queries run through PQexec or PQexecParams for one whole result, or
 * through forEachRow in single-row mode. Parameters go as UTF-8 text, with a null pointer for an
 * empty optional.
 */
#include "sharedlog/PostgresConnection.h"

#include <libpq-fe.h>

#include <vector>

namespace taviro {

namespace {

// libpq wants the values as C strings that live until the call returns.
struct BoundValues
{
    explicit BoundValues(const PostgresConnection::Parameters& parameters)
    {
        for (const std::optional<QString>& parameter : parameters) {
            // Every text is stored before the loop below takes any pointer into the vector.
            texts.push_back(parameter ? parameter->toUtf8() : QByteArray());
        }
        for (size_t index = 0; index < texts.size(); ++index) {
            // An absent value gets a null pointer, which libpq sends as SQL NULL.
            pointers.push_back(parameters.at(qsizetype(index)) ? texts[index].constData() : nullptr);
        }
    }

    std::vector<QByteArray> texts;
    std::vector<const char*> pointers;
};

} // namespace

PostgresConnection::PostgresConnection() = default;
PostgresConnection::~PostgresConnection() = default;

void PostgresConnection::Finish::operator()(pg_conn* connection) const
{
    PQfinish(connection);
}

bool PostgresConnection::connect(const QString& conninfo, int connectTimeoutSeconds)
{
    const QByteArray timeout = QByteArray::number(connectTimeoutSeconds);
    const QByteArray expanded = conninfo.toUtf8();
    // Values of the connection string itself win over the ones before it.
    const char* const keywords[] = {"connect_timeout", "application_name", "dbname", nullptr};
    const char* const values[] = {timeout.constData(), "taviro", expanded.constData(), nullptr};
    // The final 1 makes libpq read the dbname value as a whole connection string. A conninfo
    // holding connect_timeout=30 therefore waits 30 seconds instead of the 10 given.
    m_connection.reset(PQconnectdbParams(keywords, values, 1));
    return isConnected();
}

void PostgresConnection::disconnect()
{
    m_connection.reset();
}

bool PostgresConnection::isConnected() const
{
    return m_connection && PQstatus(m_connection.get()) == CONNECTION_OK;
}

QString PostgresConnection::errorMessage() const
{
    if (!m_connection) {
        return QStringLiteral("not connected");
    }
    return QString::fromUtf8(PQerrorMessage(m_connection.get())).simplified();
}

PostgresResult PostgresConnection::execute(const QString& sql)
{
    return PostgresResult(m_connection ? PQexec(m_connection.get(), sql.toUtf8().constData()) : nullptr);
}

PostgresResult PostgresConnection::execute(const QString& sql, const Parameters& parameters)
{
    if (!m_connection) {
        return PostgresResult();
    }
    // bound must outlive PQexecParams, which reads the pointers during the call.
    const BoundValues bound(parameters);
    return PostgresResult(PQexecParams(m_connection.get(), sql.toUtf8().constData(), int(parameters.size()),
                                       nullptr, bound.pointers.data(), nullptr, nullptr, 0));
}

bool PostgresConnection::forEachRow(const QString& sql, const Parameters& parameters, const RowVisitor& visit,
                                    QString& failure)
{
    if (!m_connection) {
        failure = errorMessage();
        return false;
    }
    const BoundValues bound(parameters);
    // Single-row mode has to be set right after sending, before the first PQgetResult.
    if (!PQsendQueryParams(m_connection.get(), sql.toUtf8().constData(), int(parameters.size()), nullptr,
                           bound.pointers.data(), nullptr, nullptr, 0) ||
        !PQsetSingleRowMode(m_connection.get())) {
        failure = errorMessage();
        return false;
    }
    bool succeeded = true;
    // Results are read until PQgetResult returns null, even after an error, so the connection can
    // take the next query.
    while (pg_result* next = PQgetResult(m_connection.get())) {
        const PostgresResult result(next);
        const ExecStatusType status = PQresultStatus(next);
        if (status == PGRES_SINGLE_TUPLE) {
            visit(result);
        } else if (status != PGRES_TUPLES_OK) {
            failure = result.errorMessage();
            succeeded = false;
        }
    }
    return succeeded;
}

} // namespace taviro
