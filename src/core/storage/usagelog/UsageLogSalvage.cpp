#include "storage/usagelog/UsageLogSalvage.h"

#include "storage/SqliteConnection.h"
#include "storage/SqliteTransaction.h"
#include "storage/usagelog/UsageLogError.h"
#include "storage/usagelog/UsageLogSchema.h"
#include "storage/usagelog/UsageLogSql.h"

#include <algorithm>
#include <limits>

namespace taviro {

namespace {

QString QuotedName(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

UsageLogSalvage::UsageLogSalvage(SqliteConnection& damaged, SqliteConnection& fresh)
    : m_damaged(damaged)
    , m_fresh(fresh)
{}

qint64 UsageLogSalvage::run()
{
    const QList<SchemaEntry> schema = readSchema();
    SqliteTransaction transaction(m_fresh);
    UsageLogSql::require(transaction.isActive(), m_fresh);
    // Indexes before the rows, so every unique key holds while rows arrive.
    for (const SchemaEntry& entry : schema) {
        if (entry.type == u"table" || entry.type == u"index") {
            createInFresh(entry.sql);
        }
    }
    qint64 timeLogRows = 0;
    bool keepsAccountTotals = false;
    for (const SchemaEntry& entry : schema) {
        if (entry.type == u"table" && UsageLogSchema::isAccountTotalsTable(entry.name)) {
            // Summed afresh below from the rows that could be read, not copied.
            keepsAccountTotals = true;
        } else if (entry.type == u"table") {
            const qint64 copied = copyTable(entry.name);
            if (entry.name.compare(u"TimeLog", Qt::CaseInsensitive) == 0) {
                timeLogRows = copied;
            }
        }
    }
    if (keepsAccountTotals) {
        UsageLogSchema::rebuildAccountTotals(m_fresh);
    }
    for (const SchemaEntry& entry : schema) {
        if (entry.type != u"table" && entry.type != u"index") {
            createInFresh(entry.sql);
        }
    }
    UsageLogSql::require(transaction.commit(), m_fresh);
    return timeLogRows;
}

QList<UsageLogSalvage::SchemaEntry> UsageLogSalvage::readSchema()
{
    SqliteStatement entries = UsageLogSql::prepare(
        m_damaged,
        QStringLiteral("SELECT type, name, sql FROM sqlite_master"
                       " WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    QList<SchemaEntry> schema;
    while (UsageLogSql::step(entries)) {
        schema.append({entries.columnText(0), entries.columnText(1), entries.columnText(2)});
    }
    return schema;
}

void UsageLogSalvage::createInFresh(const QString& sql)
{
    // One statement: the text comes from the damaged file and runs only on the fresh one.
    SqliteStatement statement = UsageLogSql::prepare(m_fresh, sql);
    UsageLogSql::step(statement);
}

qint64 UsageLogSalvage::copyTable(const QString& name)
{
    SqliteStatement scan =
        UsageLogSql::prepare(m_damaged, QStringLiteral("SELECT rowid, * FROM ") + QuotedName(name) +
                                            QStringLiteral(" WHERE rowid >= ?1 ORDER BY rowid"));
    const int valueCount = scan.columnCount() - 1;
    QStringList placeholders;
    for (int index = 1; index <= valueCount; ++index) {
        placeholders.append(QLatin1Char('?') + QString::number(index));
    }
    // A damaged index may have let a key in twice; the first row keeps it.
    SqliteStatement insert = UsageLogSql::prepare(
        m_fresh, QStringLiteral("INSERT OR IGNORE INTO ") + QuotedName(name) + QStringLiteral(" VALUES (") +
                     placeholders.join(u", ") + QLatin1Char(')'));

    qint64 copied = 0;
    qint64 start = std::numeric_limits<qint64>::min();
    scan.bind(1, start);
    for (;;) {
        bool hasRow = false;
        try {
            hasRow = UsageLogSql::step(scan);
        } catch (const UsageLogError&) {
            const std::optional<qint64> next = nextReadableStart(scan, start);
            if (!next) {
                break;
            }
            start = *next;
            scan.reset();
            scan.bind(1, start);
            continue;
        }
        if (!hasRow) {
            break;
        }
        for (int index = 1; index <= valueCount; ++index) {
            insert.bindColumnOf(index, scan, index);
        }
        UsageLogSql::step(insert);
        copied += m_fresh.changes();
        insert.reset();
        const qint64 rowid = scan.columnInt64(0);
        if (rowid == std::numeric_limits<qint64>::max()) {
            break;
        }
        start = rowid + 1;
    }
    scan.reset();
    return copied;
}

std::optional<qint64> UsageLogSalvage::nextReadableStart(SqliteStatement& scan, qint64 failedAt)
{
    // Leap ahead in growing steps until a seek lands on a readable page, then narrow the gap
    // down so that no readable row right after the damage is skipped. Rowids start at 1, so the
    // leaps start there when the very first rows could not be read.
    constexpr qint64 Largest = std::numeric_limits<qint64>::max();
    const qint64 base = std::max<qint64>(failedAt, 0);
    qint64 unreadable = failedAt;
    qint64 readable = 0;
    for (qint64 distance = 1;; distance *= 2) {
        if (base > Largest - distance) {
            return std::nullopt;
        }
        readable = base + distance;
        if (readsFrom(scan, readable)) {
            break;
        }
        unreadable = readable;
        if (distance > Largest / 2) {
            return std::nullopt;
        }
    }
    // The gap may be wider than qint64 holds when the first rows could not be read.
    while (quint64(readable) - quint64(unreadable) > 1) {
        const qint64 middle = unreadable + qint64((quint64(readable) - quint64(unreadable)) / 2);
        if (readsFrom(scan, middle)) {
            readable = middle;
        } else {
            unreadable = middle;
        }
    }
    return readable;
}

bool UsageLogSalvage::readsFrom(SqliteStatement& scan, qint64 start)
{
    scan.reset();
    scan.bind(1, start);
    try {
        UsageLogSql::step(scan);
        scan.reset();
        return true;
    } catch (const UsageLogError&) {
        return false;
    }
}

} // namespace taviro
