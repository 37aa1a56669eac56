#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace taviro {

class SqliteConnection;
class SqliteStatement;

// Copies every row that can still be read from a damaged database into a fresh one with the
// same tables and indexes. Rows are read in rowid order; where a page cannot be read, the copy
// seeks past it and goes on with the next readable row.
class UsageLogSalvage
{
public:
    UsageLogSalvage(SqliteConnection& damaged, SqliteConnection& fresh);

    // Builds the fresh database in one transaction and returns how many TimeLog rows it holds.
    qint64 run();

private:
    struct SchemaEntry
    {
        QString type;
        QString name;
        QString sql;
    };

    QList<SchemaEntry> readSchema();
    void createInFresh(const QString& sql);
    qint64 copyTable(const QString& name);
    // The smallest rowid after failedAt from which the table reads again, if any.
    std::optional<qint64> nextReadableStart(SqliteStatement& scan, qint64 failedAt);
    bool readsFrom(SqliteStatement& scan, qint64 start);

    SqliteConnection& m_damaged;
    SqliteConnection& m_fresh;
};

} // namespace taviro
