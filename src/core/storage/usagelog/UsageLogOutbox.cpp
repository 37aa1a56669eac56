#include "storage/usagelog/UsageLogOutbox.h"

#include "storage/SqliteConnection.h"
#include "storage/SqliteTransaction.h"
#include "storage/usagelog/UsageLogColumns.h"
#include "storage/usagelog/UsageLogConnection.h"
#include "storage/usagelog/UsageLogSql.h"

namespace taviro {

namespace {

// The note is deleted and added again rather than replaced: a conflict clause of the statement
// that fires a trigger would override the trigger's own.
const char* const CreateOutbox = R"sql(
CREATE TABLE SharedOutbox (
    Entry INTEGER PRIMARY KEY AUTOINCREMENT,
    "Date" TEXT NOT NULL,
    "TimeLogOn" TEXT NOT NULL);
CREATE UNIQUE INDEX SharedOutboxByKey ON SharedOutbox ("Date", "TimeLogOn");
INSERT INTO SharedOutbox ("Date", "TimeLogOn") SELECT "Date", "TimeLogOn" FROM TimeLog ORDER BY "Date", "TimeLogOn";
CREATE TRIGGER SharedOutboxInsert AFTER INSERT ON TimeLog BEGIN
    DELETE FROM SharedOutbox WHERE "Date" = NEW."Date" AND "TimeLogOn" = NEW."TimeLogOn";
    INSERT INTO SharedOutbox ("Date", "TimeLogOn") VALUES (NEW."Date", NEW."TimeLogOn");
END;
CREATE TRIGGER SharedOutboxUpdate AFTER UPDATE ON TimeLog BEGIN
    DELETE FROM SharedOutbox WHERE "Date" = NEW."Date" AND "TimeLogOn" = NEW."TimeLogOn";
    INSERT INTO SharedOutbox ("Date", "TimeLogOn") VALUES (NEW."Date", NEW."TimeLogOn");
END;
)sql";

} // namespace

UsageLogOutbox::UsageLogOutbox(const QString& path, const QString& key)
    : m_database(UsageLogConnection::Open(path, key))
{}

std::unique_ptr<UsageLogOutbox> UsageLogOutbox::openReadOnly(const QString& path, const QString& key)
{
    std::unique_ptr<UsageLogOutbox> outbox(new UsageLogOutbox());
    outbox->m_database = UsageLogConnection::OpenReadOnly(path, key);
    return outbox;
}

UsageLogOutbox::~UsageLogOutbox() = default;

void UsageLogOutbox::enable()
{
    SqliteTransaction transaction(*m_database);
    UsageLogSql::require(transaction.isActive(), *m_database);
    SqliteStatement exists = UsageLogSql::prepare(
        *m_database,
        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'SharedOutbox'"));
    UsageLogSql::step(exists);
    if (exists.columnInt64(0) > 0) {
        return;
    }
    UsageLogSql::execute(*m_database, QString::fromLatin1(CreateOutbox));
    UsageLogSql::require(transaction.commit(), *m_database);
}

QList<UsageLogOutbox::Entry> UsageLogOutbox::pending(int limit) const
{
    SqliteStatement select = UsageLogSql::prepare(*m_database, QStringLiteral(R"sql(
        SELECT t."Date", t."TimeLogOn", t."TotalSessionTime", t."TotalSessionData", t."TimeLogOff",
               t."ISPName", t."User", o.Entry, o."Date", o."TimeLogOn", t.rowid IS NULL
        FROM SharedOutbox o LEFT JOIN TimeLog t ON t."Date" = o."Date" AND t."TimeLogOn" = o."TimeLogOn"
        ORDER BY o.Entry LIMIT ?1)sql"));
    select.bind(1, qint64(limit));
    QList<Entry> entries;
    while (UsageLogSql::step(select)) {
        Entry entry;
        entry.number = select.columnInt64(7);
        entry.key = {QDate::fromString(select.columnText(8), Qt::ISODate),
                     QTime::fromString(select.columnText(9), QStringLiteral("HH:mm:ss"))};
        if (select.columnInt64(10) == 0) {
            entry.row = readSessionRow(select);
        }
        entries.append(entry);
    }
    return entries;
}

qint64 UsageLogOutbox::pendingCount() const
{
    SqliteStatement count =
        UsageLogSql::prepare(*m_database, QStringLiteral("SELECT count(*) FROM SharedOutbox"));
    UsageLogSql::step(count);
    return count.columnInt64(0);
}

void UsageLogOutbox::remove(const QList<qint64>& numbers)
{
    SqliteTransaction transaction(*m_database);
    UsageLogSql::require(transaction.isActive(), *m_database);
    SqliteStatement erase =
        UsageLogSql::prepare(*m_database, QStringLiteral("DELETE FROM SharedOutbox WHERE Entry = ?1"));
    for (const qint64 number : numbers) {
        erase.bind(1, number);
        UsageLogSql::step(erase);
        erase.reset();
    }
    UsageLogSql::require(transaction.commit(), *m_database);
}

} // namespace taviro
