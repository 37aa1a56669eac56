#pragma once

#include <QString>

#include <memory>

struct pg_result;

namespace taviro {

// The result of one statement on the server, freed when it goes away.
class PostgresResult
{
public:
    PostgresResult() = default;
    explicit PostgresResult(pg_result* result);

    // The statement ran (with or without rows).
    bool isOk() const;
    int rowCount() const;
    QString value(int row, int column) const;
    bool isNull(int row, int column) const;
    qint64 affectedRows() const;
    QString errorMessage() const;
    // The server's five-character SQLSTATE; empty without one (no result at all).
    QString sqlState() const;

private:
    struct Free
    {
        void operator()(pg_result* result) const;
    };
    std::unique_ptr<pg_result, Free> m_result;
};

} // namespace taviro
