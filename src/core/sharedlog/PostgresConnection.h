#pragma once

#include "sharedlog/PostgresResult.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct pg_conn;

namespace taviro {

// One libpq connection, closed when it goes away. Every value goes to the server as a bound
// parameter in text form (an empty optional is NULL); only fixed SQL text runs without them.
class PostgresConnection
{
public:
    using Parameters = QList<std::optional<QString>>;

    PostgresConnection();
    ~PostgresConnection();
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    // Connects with a libpq connection string, waiting at most connectTimeoutSeconds for the
    // server unless the string says otherwise. False with errorMessage() when it cannot.
    bool connect(const QString& conninfo, int connectTimeoutSeconds = 10);
    void disconnect();
    bool isConnected() const;
    QString errorMessage() const;

    // Fixed SQL, possibly several statements, without parameters.
    PostgresResult execute(const QString& sql);
    PostgresResult execute(const QString& sql, const Parameters& parameters);
    // The rows of one query handed over as they arrive, never all held; false with the reason in
    // `failure` when the query failed (rows handed over before that stand).
    using RowVisitor = std::function<void(const PostgresResult& row)>;
    bool forEachRow(const QString& sql, const Parameters& parameters, const RowVisitor& visit,
                    QString& failure);

private:
    struct Finish
    {
        void operator()(pg_conn* connection) const;
    };
    std::unique_ptr<pg_conn, Finish> m_connection;
};

} // namespace taviro
